#pragma once
// Text: a string drawn in its rectangle: font size, style, colour, alignment, wrapping, and rich-text
// markup (rich_text.h). The text keeps its parsed runs and its layout and redoes them only when the
// string, a setting or the rectangle's size changes; until the font renderer draws glyphs, each glyph
// is a box of its advance in the mesh.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font_metrics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace engine {

// One glyph of a laid-out text: its code point, the pen on its line's baseline in the rectangle's own
// space, its advance, its run and the colour it is drawn in (color x rendererColor, or the run's own).
struct PlacedGlyph {
    char32_t code = 0;
    Vec2 pen{0.0f};
    float advance = 0.0f;
    const TextRun* run = nullptr;
    Color color = Color::white();
};

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);  // >= 0, ArgumentError otherwise
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool value);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    // The text without its markup, and the runs that cover it.
    const std::string& displayText() const;
    const std::vector<TextRun>& runs() const;
    // The lines placed in the current rectangle.
    const TextLayout& layout() const;
    // The width of the widest line without wrapping, and the height of all lines wrapped at the
    // rectangle's width: the size the text asks for.
    float preferredWidth() const;
    float preferredHeight() const;

    using Graphic::PopulateMesh;
    void PopulateMesh(UIMesh& mesh, const Rect& rect) const override;

    // Calls visit(const PlacedGlyph&) for every glyph but spaces and tabs as laid out in `rect`,
    // advanced and kerned by the installed metrics between the glyphs of a word: the same walk as the
    // measuring, so what is drawn stands where it was measured.
    template <class Visit>
    void ForEachGlyph(const Rect& rect, Visit&& visit) const;

private:
    void Changed();
    void Parse() const;
    TextLayoutSettings Settings(const Rect& rect) const;
    const TextLayout& LayoutIn(const Rect& rect) const;

    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

    mutable bool parsed_ = false;
    mutable std::string visible_;
    mutable std::vector<TextRun> runs_;
    mutable bool laidOut_ = false;
    mutable Rect layoutRect_;
    mutable TextLayout layout_;
    mutable TextLayout measure_;
};

template <class Visit>
void Text::ForEachGlyph(const Rect& rect, Visit&& visit) const {
    LayoutIn(rect);
    const FontMetrics& metrics = FontMetrics::Current();
    const Color base = VertexColor();
    PlacedGlyph glyph;
    for (const TextLine& line : layout_.lines) {
        for (uint32_t s = 0; s < line.segmentCount; ++s) {
            const TextSegment& segment = layout_.segments[line.firstSegment + s];
            const TextRun& run = runs_[segment.run];
            glyph.run = &run;
            glyph.color = run.hasColor ? Color{run.color.r, run.color.g, run.color.b, run.color.a * base.a} : base;
            float x = segment.x;
            size_t offset = segment.begin;
            char32_t previous = 0;
            while (offset < segment.end) {
                const char32_t code = NextCodePoint(visible_, offset);
                if (Kerns(previous, code)) x += metrics.Kerning(previous, code, run.size, run.style);
                previous = code;
                const float advance = metrics.Advance(code, run.size, run.style);
                if (code != U' ' && code != U'\t') {
                    glyph.code = code;
                    glyph.pen = Vec2(x, line.baseline);
                    glyph.advance = advance;
                    visit(static_cast<const PlacedGlyph&>(glyph));
                }
                x += advance;
            }
        }
    }
}

}  // namespace engine
