#pragma once
// TrueTypeFontMetrics: the FontMetrics of real faces (the game's DejaVu Sans unless given others), so
// what the interface measures is what the glyph atlas draws. Not installed by default; a caller that
// wants it passes an instance that outlives its use to FontMetrics::Install.
#include <string_view>

#include "engine/render/font/font_library.h"
#include "engine/ui/font_metrics.h"

namespace engine {

class TrueTypeFontMetrics final : public FontMetrics {
public:
    explicit TrueTypeFontMetrics(const FontLibrary& fonts = FontLibrary::Shared()) : fonts_(fonts) {}

    float Advance(char32_t glyph, float size, FontStyle style) const override;
    float LineHeight(float size) const override;
    float Ascent(float size) const override;

    // The pen's shift between two neighbouring code points (negative pulls them together).
    float Kerning(char32_t left, char32_t right, float size, FontStyle style) const override;
    // The advance of a whole string with kerning; the widest line when it has several.
    float MeasureWidth(std::string_view text, float size, FontStyle style) const;

private:
    const FontLibrary& fonts_;
};

// Installs the metrics of the game's fonts for the rest of the run, so that the interface lays out
// with the glyphs it draws. False (logged once) when the fonts cannot be found: the interface then
// keeps the approximation and the game goes on.
bool InstallGameFontMetrics();

}  // namespace engine
