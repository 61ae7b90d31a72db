/*
 * Answers the interface's measuring calls from the faces of a FontLibrary, scaling em values by
 * the font size. Whole strings go through MeasureTextWidth, which shares its line walk with the
 * text layout.
 */
#include "engine/render/font/true_type_font_metrics.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/render/font/text_layout.h"

namespace engine {

// Line breaks have no width here; without the check they would be given the advance of whatever
// glyph the face maps them to. Kerning is not included.
float TrueTypeFontMetrics::Advance(char32_t glyph, float size, FontStyle style) const {
    if (glyph == U'\n' || glyph == U'\r') return 0.0f;
    const FontFace& face = fonts_.face(style);
    return face.AdvanceEm(face.GlyphIndex(glyph)) * size;
}

// Line height and ascent come from the regular face: the styles of one family share them, and a line
// mixing styles must not jump.
float TrueTypeFontMetrics::LineHeight(float size) const {
    return fonts_.face(FontStyle::Normal).lineHeightEm() * size;
}

float TrueTypeFontMetrics::Ascent(float size) const { return fonts_.face(FontStyle::Normal).ascentEm() * size; }

float TrueTypeFontMetrics::Kerning(char32_t left, char32_t right, float size, FontStyle style) const {
    const FontFace& face = fonts_.face(style);
    return face.KernEm(face.GlyphIndex(left), face.GlyphIndex(right)) * size;
}

float TrueTypeFontMetrics::MeasureWidth(std::string_view text, float size, FontStyle style) const {
    return MeasureTextWidth(fonts_.face(style), text, size);
}

}  // namespace engine

namespace engine {

bool InstallGameFontMetrics() {
    try {
        // Static because Install receives its address. If the fonts fail to load, it stays
        // unconstructed, so a later call tries again while `told` keeps the warning from
        // repeating.
        static const TrueTypeFontMetrics metrics(FontLibrary::Shared());
        FontMetrics::Install(&metrics);
        return true;
    } catch (const std::exception& error) {
        static bool told = false;
        if (!told) Log::Warning("the interface measures text approximately: {}", error.what());
        told = true;
        return false;
    }
}

}  // namespace engine
