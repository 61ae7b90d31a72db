#pragma once
// Laying out plain text: lines split at "\n", glyphs advanced and kerned by their face, each line
// aligned within the block. The result is quads in the block's own units (the font size is one em),
// origin at the block's lower-left corner, y up, ready to be placed in the world or on a canvas.
#include <string_view>
#include <vector>

#include "engine/core/math/types.h"
#include "engine/render/font/glyph_atlas.h"

namespace engine {

struct LaidOutGlyph {
    Vec2 min{0}, max{0};            // the quad in the block
    Vec2 texelMin{0}, texelMax{0};  // its field in the atlas, pixels from the top-left
};

struct TextBlock {
    std::vector<LaidOutGlyph> glyphs;  // only glyphs with an outline
    float width = 0;   // of the widest line
    float height = 0;  // lines × line height
    int lines = 0;
};

// Fills `out` (its storage is reused). `alignment` places each line in the block: 0 left, 0.5 centred,
// 1 right. Malformed UTF-8 reads as U+FFFD per bad byte; "\r" is ignored.
void LayOutText(std::string_view text, FontStyle style, float size, float alignment, GlyphAtlas& atlas,
                TextBlock& out);

// The advance of one line of text with kerning (the widest line when there are several).
float MeasureTextWidth(const FontFace& face, std::string_view text, float size);

}  // namespace engine
