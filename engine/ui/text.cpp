/*
 * Turns a string into glyph boxes in stages: Parse splits markup into visible text and runs,
 * LayoutIn places them in a rect, and PopulateMesh adds a quad per glyph. The first two stages are
 * cached; setters clear the flags of the stages they affect, and const getters redo the work on
 * demand, which is why the cached fields are mutable.
 */
#include "engine/ui/text.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

// For the settings the parser reads: text, size, style and markup. The other setters clear
// laidOut_ alone, as the runs stay valid.
void Text::Changed() {
    parsed_ = false;
    laidOut_ = false;
    MarkChanged();
}

void Text::SetText(std::string_view text) {
    if (text_ == text) return;
    text_.assign(text);  // keeps the buffer: counting numbers rewrite a text every frame
    Changed();
}

void Text::SetFontSize(int size) {
    if (size < 0) throw ArgumentError(fmt::format("a font size cannot be negative ({})", size));
    if (fontSize_ == size) return;
    fontSize_ = size;
    Changed();
}

void Text::SetFontStyle(FontStyle style) {
    if (fontStyle_ == style) return;
    fontStyle_ = style;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment_ == alignment) return;
    alignment_ = alignment;
    laidOut_ = false;
    MarkChanged();
}

void Text::SetSupportRichText(bool value) {
    if (richText_ == value) return;
    richText_ = value;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    // Checked before the comparison, as NaN equals nothing, itself included, and would count as a
    // change on every call.
    if (!std::isfinite(spacing)) throw ArgumentError("a line spacing must be a finite number");
    if (lineSpacing_ == spacing) return;
    lineSpacing_ = spacing;
    laidOut_ = false;
    MarkChanged();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (horizontalOverflow_ == mode) return;
    horizontalOverflow_ = mode;
    laidOut_ = false;
    MarkChanged();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    if (verticalOverflow_ == mode) return;
    verticalOverflow_ = mode;
    laidOut_ = false;
    MarkChanged();
}

void Text::Parse() const {
    if (parsed_) return;
    ParseRichText(text_, richText_, float(fontSize_), fontStyle_, visible_, runs_);
    parsed_ = true;
    // Layout segments refer to runs and offsets of the old text, so they must not outlive it.
    laidOut_ = false;
}

const std::string& Text::displayText() const {
    Parse();
    return visible_;
}

const std::vector<TextRun>& Text::runs() const {
    Parse();
    return runs_;
}

TextLayoutSettings Text::Settings(const Rect& rect) const {
    TextLayoutSettings s;
    s.rect = rect;
    s.alignment = alignment_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.lineSpacing = lineSpacing_;
    s.baseSize = float(fontSize_);
    return s;
}

const TextLayout& Text::LayoutIn(const Rect& rect) const {
    Parse();
    // One rect is remembered, so a call with another rect overwrites the layout that earlier
    // callers hold by reference.
    if (!laidOut_ || !(rect == layoutRect_)) {
        LayoutText(visible_, runs_, Settings(rect), layout_);
        layoutRect_ = rect;
        laidOut_ = true;
    }
    return layout_;
}

const TextLayout& Text::layout() const { return LayoutIn(rectTransform().rect()); }

float Text::preferredWidth() const {
    Parse();
    TextLayoutSettings s = Settings(rectTransform().rect());
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // Measuring into measure_ leaves the drawn layout and its flag intact; the result is not
    // cached, so each call lays out again.
    LayoutText(visible_, runs_, s, measure_);
    return measure_.width;
}

float Text::preferredHeight() const {
    Parse();
    TextLayoutSettings s = Settings(rectTransform().rect());
    // Wrapping stays as set, but truncation is off so that lines past the rect still count towards
    // the height.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    LayoutText(visible_, runs_, s, measure_);
    return measure_.height;
}

void Text::PopulateMesh(UIMesh& mesh, const Rect& rect) const {
    mesh.Clear();
    const FontMetrics& metrics = FontMetrics::Current();
    ForEachGlyph(rect, [&](const PlacedGlyph& glyph) {
        const float size = glyph.run->size;
        // The pen is on the baseline: with a line height of 16 and an ascent of 12, the box runs
        // from 4 below it to 9 above.
        const float bottom = glyph.pen.y - (metrics.LineHeight(size) - metrics.Ascent(size));
        const float top = glyph.pen.y + metrics.Ascent(size) * 0.75f;
        mesh.AddQuad(Vec2(glyph.pen.x, bottom), Vec2(glyph.pen.x + glyph.advance, top), Vec2(0.0f), Vec2(0.0f),
                     glyph.color);
    });
}

}  // namespace engine
