#include "engine/render/font/text_layout.h"

#include <algorithm>

namespace engine {

namespace {

// Walks one line from `offset` to its "\n" (or the end), calling `glyph(codePoint, glyphIndex, penX)` for
// each code point with the pen already kerned; returns the line's advance and leaves `offset` past it.
template <class GlyphIndexOf, class AdvanceOf, class OnGlyph>
float WalkLine(std::string_view text, size_t& offset, const FontFace& face, float size, GlyphIndexOf indexOf,
               AdvanceOf advanceOf, OnGlyph onGlyph) {
    float pen = 0;
    int previous = -1;
    while (offset < text.size()) {
        const char32_t c = NextCodePoint(text, offset);
        if (c == U'\n') break;
        if (c == U'\r') continue;
        const int index = indexOf(c);
        if (previous >= 0) pen += face.KernEm(previous, index) * size;
        onGlyph(c, pen);
        pen += advanceOf(c, index) * size;
        previous = index;
    }
    return pen;
}

}  // namespace

void LayOutText(std::string_view text, FontStyle style, float size, float alignment, GlyphAtlas& atlas,
                TextBlock& out) {
    out.glyphs.clear();
    out.width = 0;
    out.lines = text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const FontFace& face = atlas.fonts().face(style);
    // Lines are spaced by the regular face whatever the style, as the metrics measure them.
    const FontFace& regular = atlas.fonts().face(FontStyle::Normal);
    const float lineHeight = regular.lineHeightEm() * size;
    out.height = lineHeight * static_cast<float>(out.lines);
    const auto indexOf = [&](char32_t c) { return atlas.Glyph(style, c).glyphIndex; };
    const auto advanceOf = [&](char32_t c, int) { return atlas.Glyph(style, c).advanceEm; };

    // The block's width first, so each line can be aligned as it is placed.
    for (size_t offset = 0; offset < text.size();)
        out.width = std::max(out.width, WalkLine(text, offset, face, size, indexOf, advanceOf, [](char32_t, float) {}));

    size_t offset = 0;
    for (int line = 0; line < out.lines; ++line) {
        const size_t start = offset;
        const float lineWidth = WalkLine(text, offset, face, size, indexOf, advanceOf, [](char32_t, float) {});
        offset = start;
        const float left = alignment * (out.width - lineWidth);
        const float baseline = out.height - static_cast<float>(line) * lineHeight - regular.ascentEm() * size;
        WalkLine(text, offset, face, size, indexOf, advanceOf, [&](char32_t c, float pen) {
            const AtlasGlyph& glyph = atlas.Glyph(style, c);
            if (!glyph.HasQuad()) return;
            const Vec2 origin(left + pen, baseline);
            out.glyphs.push_back({origin + glyph.planeMin * size, origin + glyph.planeMax * size, glyph.texelMin,
                                  glyph.texelMax});
        });
    }
}

float MeasureTextWidth(const FontFace& face, std::string_view text, float size) {
    float widest = 0;
    const auto indexOf = [&](char32_t c) { return face.GlyphIndex(c); };
    const auto advanceOf = [&](char32_t, int index) { return face.AdvanceEm(index); };
    for (size_t offset = 0; offset < text.size();)
        widest = std::max(widest, WalkLine(text, offset, face, size, indexOf, advanceOf, [](char32_t, float) {}));
    return widest;
}

}  // namespace engine
