/*
 * Breaks a text into lines of segments and places them in a rectangle. LayoutText has a
 * LineBuilder walk the bytes once, which leaves segment positions and baselines relative to their
 * own line; it then drops lines that don't fit, sums up the size and turns the relative values
 * into final ones, with y growing upwards. The wrap test and the placing of words both take their
 * widths from MeasureText, cut at the same run boundaries, so they agree.
 */
#include "engine/ui/text_layout.h"

#include "engine/core/math/mathf.h"
#include "engine/ui/font_metrics.h"

namespace engine {

// The glyph before begin is not looked at, so a text measured in two pieces lacks the kerning at
// the cut. Both offsets must lie on character boundaries, because whole code points are decoded.
float MeasureText(std::string_view visible, uint32_t begin, uint32_t end, const TextRun& run) {
    const FontMetrics& metrics = FontMetrics::Current();
    float width = 0.0f;
    size_t offset = begin;
    char32_t previous = 0;
    while (offset < end) {
        const char32_t glyph = NextCodePoint(visible, offset);
        if (Kerns(previous, glyph)) width += metrics.Kerning(previous, glyph, run.size, run.style);
        width += metrics.Advance(glyph, run.size, run.style);
        previous = glyph;
    }
    return width;
}

namespace {

// Slack for float rounding in summed widths and heights, so content exactly as large as the
// rectangle still fits.
constexpr float kFitTolerance = 1e-3f;

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Holds the state of the line being built. It keeps references to the text, runs, settings and
// output, which must outlive it. The run cursor carries over from line to line, while the measures
// and flags start afresh in EndLine.
class LineBuilder {
public:
    LineBuilder(std::string_view visible, const std::vector<TextRun>& runs,
                const TextLayoutSettings& settings, TextLayout& out)
        : visible_(visible), runs_(runs), settings_(settings), out_(out), metrics_(FontMetrics::Current()) {}

    void Run() {
        const uint32_t n = uint32_t(visible_.size());
        uint32_t pos = 0;
        while (pos < n) {
            const char c = visible_[pos];
            if (c == '\n') {
                EndLine(pos);
                ++pos;
            } else if (IsSpace(c)) {
                Append(pos, pos + 1);
                ++pos;
            } else {
                uint32_t end = pos;
                while (end < n && visible_[end] != '\n' && !IsSpace(visible_[end])) ++end;
                PlaceWord(pos, end);
                pos = end;
            }
        }
        // Closes a last line that has no newline after it. A text ending in a newline gets one
        // more, empty line: "a\n" gives two lines.
        if (n > 0 && (hasContent_ || visible_.back() == '\n')) EndLine(n);
    }

private:
    // Searches forward only, so runs must be in text order and from must not be past the wanted
    // run. A run's end is exclusive: with runs ending at 3 and 8, position 3 belongs to the
    // second. Positions past the last end stay with the last run.
    size_t RunAt(uint32_t pos, size_t from) const {
        while (from + 1 < runs_.size() && runs_[from].end <= pos) ++from;
        return from;
    }

    // Measures [begin, end) across runs.
    float Measure(uint32_t begin, uint32_t end) const {
        float width = 0.0f;
        size_t run = RunAt(begin, runCursor_);
        uint32_t at = begin;
        while (at < end) {
            run = RunAt(at, run);
            const uint32_t pieceEnd = Mathf::Min(int(end), int(runs_[run].end));
            width += MeasureText(visible_, at, pieceEnd, runs_[run]);
            at = pieceEnd;
        }
        return width;
    }

    void PlaceWord(uint32_t begin, uint32_t end) {
        const bool wrap = settings_.horizontalOverflow == HorizontalWrapMode::Wrap;
        // Without a word on the line there is no break, so an overlong word cannot leave an empty
        // line behind, even after leading spaces.
        if (wrap && hasWord_ && cursor_ + Measure(begin, end) > settings_.rect.width + kFitTolerance)
            EndLine(begin);
        Append(begin, end);
        // Only words move the content width on; spaces move just the cursor, so those at a line's
        // end don't count when it is aligned.
        contentWidth_ = cursor_;
        hasWord_ = true;
    }

    // Adds [begin, end) at the cursor as segments split at run boundaries.
    void Append(uint32_t begin, uint32_t end) {
        uint32_t at = begin;
        while (at < end) {
            runCursor_ = RunAt(at, runCursor_);
            const TextRun& run = runs_[runCursor_];
            const uint32_t pieceEnd = Mathf::Min(int(end), int(run.end));
            const float width = MeasureText(visible_, at, pieceEnd, run);
            TouchRun(run);
            auto& segments = out_.segments;
            // Bytes that follow on in the same run extend the line's last segment, so "ab cd" in
            // one run ends up as one segment although it arrives in three calls. The first
            // condition keeps a segment from growing across a line break.
            if (segments.size() > lineFirstSegment_ && segments.back().run == runCursor_ &&
                segments.back().end == at) {
                segments.back().end = pieceEnd;
                segments.back().width += width;
            } else {
                segments.push_back(TextSegment{at, pieceEnd, uint32_t(runCursor_), cursor_, width});
            }
            cursor_ += width;
            at = pieceEnd;
        }
        hasContent_ = true;
    }

    void TouchRun(const TextRun& run) {
        lineHeight_ = Mathf::Max(lineHeight_, metrics_.LineHeight(run.size));
        lineAscent_ = Mathf::Max(lineAscent_, metrics_.Ascent(run.size));
    }

    void EndLine(uint32_t pos) {
        if (lineHeight_ <= 0.0f) {
            // An empty line is as high as the text around it.
            const float size = runs_.empty() ? settings_.baseSize : runs_[RunAt(pos, runCursor_)].size;
            lineHeight_ = metrics_.LineHeight(size);
            lineAscent_ = metrics_.Ascent(size);
        }
        TextLine line;
        line.firstSegment = uint32_t(lineFirstSegment_);
        line.segmentCount = uint32_t(out_.segments.size() - lineFirstSegment_);
        line.width = contentWidth_;
        line.height = lineHeight_ * settings_.lineSpacing;
        line.baseline = lineAscent_;  // relative to the top until the lines are stacked
        out_.lines.push_back(line);

        lineFirstSegment_ = out_.segments.size();
        cursor_ = 0.0f;
        contentWidth_ = 0.0f;
        lineHeight_ = 0.0f;
        lineAscent_ = 0.0f;
        hasWord_ = false;
        hasContent_ = false;
    }

    std::string_view visible_;
    const std::vector<TextRun>& runs_;
    const TextLayoutSettings& settings_;
    TextLayout& out_;
    const FontMetrics& metrics_;

    size_t runCursor_ = 0;
    size_t lineFirstSegment_ = 0;
    float cursor_ = 0.0f;
    float contentWidth_ = 0.0f;  // up to the end of the last word
    float lineHeight_ = 0.0f;
    float lineAscent_ = 0.0f;
    bool hasWord_ = false;
    bool hasContent_ = false;
};

// TextAnchor lists three columns for each of three rows: MiddleRight is 5, which gives column 5 %
// 3 = 2 and row 5 / 3 = 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

void LayoutText(std::string_view visible, const std::vector<TextRun>& runs,
                const TextLayoutSettings& settings, TextLayout& out) {
    out.Clear();
    if (runs.empty()) return;
    LineBuilder(visible, runs, settings, out).Run();

    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        float used = 0.0f;
        size_t kept = 0;
        while (kept < out.lines.size() &&
               used + out.lines[kept].height <= settings.rect.height + kFitTolerance) {
            used += out.lines[kept].height;
            ++kept;
        }
        if (kept < out.lines.size()) {
            // Segments are stored in line order, so cutting at the first dropped line's
            // firstSegment removes just the dropped ones. This has to be read before the lines are
            // resized.
            out.segments.resize(out.lines[kept].firstSegment);
            out.lines.resize(kept);
        }
    }

    const Rect& r = settings.rect;
    for (const TextLine& line : out.lines) {
        out.height += line.height;
        out.width = Mathf::Max(out.width, line.width);
    }
    float top = r.yMax();
    if (Row(settings.alignment) == 1) top = r.center().y + out.height * 0.5f;
    if (Row(settings.alignment) == 2) top = r.yMin() + out.height;
    for (TextLine& line : out.lines) {
        line.top = top;
        line.baseline = top - line.baseline;
        top -= line.height;
        line.x = r.xMin();
        if (Column(settings.alignment) == 1) line.x = r.center().x - line.width * 0.5f;
        if (Column(settings.alignment) == 2) line.x = r.xMax() - line.width;
        for (uint32_t i = 0; i < line.segmentCount; ++i) out.segments[line.firstSegment + i].x += line.x;
    }
}

}  // namespace engine
