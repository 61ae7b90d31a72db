#pragma once
// FontMetrics: how wide glyphs are and how far apart lines sit. Everything that measures or places
// text asks the installed metrics, so a real font replaces the approximation in one place.
#include <cstdint>
#include <string_view>

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

constexpr bool IsBold(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
}
constexpr bool IsItalic(FontStyle style) {
    return style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
}
constexpr FontStyle MakeFontStyle(bool bold, bool italic) {
    return bold ? (italic ? FontStyle::BoldAndItalic : FontStyle::Bold)
                : (italic ? FontStyle::Italic : FontStyle::Normal);
}

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Horizontal advance of one glyph at a font size (pixels per em, in canvas units).
    virtual float Advance(char32_t glyph, float size, FontStyle style) const = 0;
    // Baseline to baseline at a line spacing of 1.
    virtual float LineHeight(float size) const = 0;
    // From the top of a line down to its baseline.
    virtual float Ascent(float size) const = 0;
    // The pen's shift between two neighbouring glyphs of one word (negative pulls them together).
    // Measuring and drawing both apply it between glyphs that are not spaces, so they agree.
    virtual float Kerning(char32_t left, char32_t right, float size, FontStyle style) const {
        (void)left, (void)right, (void)size, (void)style;
        return 0.0f;
    }

    // The installed metrics (the approximation until a font is installed).
    static const FontMetrics& Current();
    // Not owned; it must outlive its use. nullptr goes back to the approximation.
    static void Install(const FontMetrics* metrics);
};

// Every glyph 0.55 em wide (bold 0.6 em), lines 1.15 em apart, baseline 0.9 em below the top.
class ApproximateFontMetrics final : public FontMetrics {
public:
    static constexpr float kAdvanceEm = 0.55f;
    static constexpr float kBoldAdvanceEm = 0.6f;
    static constexpr float kLineHeightEm = 1.15f;
    static constexpr float kAscentEm = 0.9f;

    float Advance(char32_t glyph, float size, FontStyle style) const override;
    float LineHeight(float size) const override { return size * kLineHeightEm; }
    float Ascent(float size) const override { return size * kAscentEm; }
};

// Whether kerning applies between the two (it never does next to a space, a tab or a line break).
constexpr bool Kerns(char32_t left, char32_t right) {
    auto gap = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; };
    return left != 0 && !gap(left) && !gap(right);
}

// Decodes one UTF-8 code point at `offset` and moves past it; a malformed byte reads as U+FFFD and is
// skipped alone.
char32_t NextCodePoint(std::string_view text, size_t& offset);

}  // namespace engine
