/*
 * Splits marked-up text into its visible bytes and the runs that say how each stretch looks.
 * ParseRichText walks the source once and offers each candidate tag body to a StyleState. An
 * accepted tag changes that state and vanishes from the output, while a refused one is copied
 * through as ordinary text. After each accepted tag the look is built afresh from the state, so a
 * closing tag brings back whatever was in force beneath it.
 */
#include "engine/ui/rich_text.h"

#include <array>
#include <charconv>

namespace engine {

namespace {

// Counted separately for each kind of tag, so eight sizes and eight colours can be open together.
// It is also the capacity of the value stacks.
constexpr int kMaxDepth = 8;
// In bytes, between the angle brackets. The longest colour form, color="#RRGGBBAA", takes 17.
constexpr size_t kMaxTagLength = 32;

bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 11> kNames{{
        {"red", Color::red()},
        {"green", Color::green()},
        {"blue", Color::blue()},
        {"white", Color::white()},
        {"black", Color::black()},
        {"yellow", Color::yellow()},
        {"cyan", Color::cyan()},
        {"magenta", Color::magenta()},
        {"grey", Color::gray()},
        {"gray", Color::gray()},
        {"orange", Color{1.0f, 0.647f, 0.0f, 1.0f}},
    }};
    for (const Named& n : kNames) {
        if (n.name == name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

// Quotes come off only as a pair, so a lone quote makes the value fail. `out` is written only on
// success.
bool ParseColor(std::string_view value, Color& out) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.empty()) return false;
    if (value.front() != '#') return NamedColor(value, out);
    // The hash plus six digits, or plus eight with alpha.
    if (value.size() != 7 && value.size() != 9) return false;
    for (size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    out = Color::FromHex(value);
    return true;
}

bool ParseSize(std::string_view value, float& out) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    int size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // Parsing must use up the whole value: "12px" stops at the p and is refused, as are "1.5",
    // zero, negatives and numbers too big for an int.
    if (error != std::errc() || end != value.data() + value.size() || size <= 0) return false;
    out = float(size);
    return true;
}

// The state that tags change, with the stacks that closing tags pop.
class StyleState {
public:
    StyleState(float baseSize, FontStyle baseStyle)
        : baseSize_(baseSize), baseBold_(IsBold(baseStyle)), baseItalic_(IsItalic(baseStyle)) {}

    // Applies a tag's body (the text between < and >); false when it is not a tag we know how to apply.
    bool Apply(std::string_view tag) {
        // Each kind has its own counter or stack, so tags may close out of order: in <b><i></b>
        // the italic stays on.
        if (tag == "b") return Push(bold_);
        if (tag == "/b") return Pop(bold_);
        if (tag == "i") return Push(italic_);
        if (tag == "/i") return Pop(italic_);
        if (tag == "/size") return PopValue(sizes_, sizeDepth_);
        if (tag == "/color") return PopValue(colors_, colorDepth_);
        if (tag.starts_with("size=")) {
            float size = 0.0f;
            // The depth test must come first, because PushValue writes without checking for room.
            // A refused tag leaves the state as it was.
            return sizeDepth_ < kMaxDepth && ParseSize(tag.substr(5), size) &&
                   PushValue(sizes_, sizeDepth_, size);
        }
        if (tag.starts_with("color=")) {
            Color color;
            return colorDepth_ < kMaxDepth && ParseColor(tag.substr(6), color) &&
                   PushValue(colors_, colorDepth_, color);
        }
        return false;
    }

    TextRun Run(uint32_t begin) const {
        TextRun run;
        run.begin = begin;
        run.end = begin;
        run.size = sizeDepth_ > 0 ? sizes_[size_t(sizeDepth_ - 1)] : baseSize_;
        // The base style is kept apart from the counters, so no closing tag can switch off a bold
        // or italic that the whole text has.
        run.style = MakeFontStyle(baseBold_ || bold_ > 0, baseItalic_ || italic_ > 0);
        run.hasColor = colorDepth_ > 0;
        if (run.hasColor) run.color = colors_[size_t(colorDepth_ - 1)];
        return run;
    }

private:
    static bool Push(int& depth) {
        if (depth >= kMaxDepth) return false;
        ++depth;
        return true;
    }
    static bool Pop(int& depth) {
        if (depth == 0) return false;
        --depth;
        return true;
    }
    template <class T>
    static bool PushValue(std::array<T, kMaxDepth>& stack, int& depth, const T& value) {
        stack[size_t(depth++)] = value;
        return true;
    }
    template <class T>
    static bool PopValue(std::array<T, kMaxDepth>&, int& depth) {
        return Pop(depth);
    }

    float baseSize_;
    bool baseBold_;
    bool baseItalic_;
    int bold_ = 0;
    int italic_ = 0;
    std::array<float, kMaxDepth> sizes_{};
    int sizeDepth_ = 0;
    std::array<Color, kMaxDepth> colors_{};
    int colorDepth_ = 0;
};

// Ignores the byte range, and the colour too when neither run has one of its own.
bool SameLook(const TextRun& a, const TextRun& b) {
    return a.size == b.size && a.style == b.style && a.hasColor == b.hasColor &&
           (!a.hasColor || a.color == b.color);
}

}  // namespace

void ParseRichText(std::string_view source, bool richText, float baseSize, FontStyle baseStyle,
                   std::string& visible, std::vector<TextRun>& runs) {
    visible.clear();
    runs.clear();
    StyleState state(baseSize, baseStyle);
    TextRun current = state.Run(0);
    // Ends the current run at the visible text so far, dropping it when empty and joining it to
    // the previous run when both look alike. For a<b></b>c, the run [0,1) is stored, the empty
    // bold run is dropped, and the last run extends the first to [0,2).
    auto flush = [&] {
        current.end = uint32_t(visible.size());
        if (current.end == current.begin) return;
        if (!runs.empty() && SameLook(runs.back(), current) && runs.back().end == current.begin) {
            runs.back().end = current.end;
        } else {
            runs.push_back(current);
        }
    };

    size_t i = 0;
    while (i < source.size()) {
        if (richText && source[i] == '<') {
            const size_t close = source.find('>', i + 1);
            const size_t nextOpen = source.find('<', i + 1);
            // A second < before the > means this one opens no tag. In "a < b <i>c</i>" the first <
            // is therefore shown and <i> still works.
            if (close != std::string_view::npos && close - i - 1 <= kMaxTagLength &&
                (nextOpen == std::string_view::npos || nextOpen > close)) {
                const std::string_view tag = source.substr(i + 1, close - i - 1);
                if (state.Apply(tag)) {
                    const TextRun next = state.Run(uint32_t(visible.size()));
                    // A tag that changes nothing visible, such as bold inside bold, lets the
                    // current run go on.
                    if (!SameLook(next, current)) {
                        flush();
                        current = next;
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the < of a refused tag is copied here; the scan resumes at the byte after it.
        visible.push_back(source[i]);
        ++i;
    }
    // No tag follows the last stretch to close it.
    flush();
}

}  // namespace engine
