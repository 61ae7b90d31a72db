#pragma once
// GlyphAtlas: the glyphs of every style as signed-distance fields in one single-channel image, shared
// by world text and the interface. Glyphs are rasterised once at kEmPixels per em and packed in rows
// on first use; a field scales to any size on screen and stays sharp, so one entry per glyph serves
// every size and pixel density. The image keeps its width and grows downward (rows already packed
// keep their place), so coordinates handed out stay valid. Every change bumps revision() and stamps
// the rows it touched, so each GPU copy uploads only the rows newer than its own.
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math/types.h"
#include "engine/render/font/font_library.h"

namespace engine {

struct AtlasGlyph {
    int glyphIndex = 0;  // in its face; 0 is the ".notdef" box
    float advanceEm = 0;
    // The quad around the outline (field included) from the pen on the baseline, em, y up.
    Vec2 planeMin{0}, planeMax{0};
    // The same quad in the image, pixels from its top-left corner.
    Vec2 texelMin{0}, texelMax{0};
    bool HasQuad() const { return planeMax.x > planeMin.x; }
};

// The image rectangle a glyph occupies, for checks of the packing.
struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class GlyphAtlas {
public:
    static constexpr float kEmPixels = 40.0f;
    // Pixels of field around each outline: how far outlines, shadows or glows can reach.
    static constexpr int kPadding = 5;
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 4096;

    // Warms the printable ASCII of every style (pass warm = false for an empty atlas). Once the image
    // would outgrow `maxHeight` rows, new glyphs draw as the ".notdef" box and a warning says so once.
    explicit GlyphAtlas(const FontLibrary& fonts, int initialHeight = 256, bool warm = true,
                        int maxHeight = kMaxHeight);

    // The atlas of the Shared() fonts, warmed on first use.
    static GlyphAtlas& Shared();

    const FontLibrary& fonts() const { return fonts_; }

    // The glyph for the code point, packed now when it is new; a code point the face lacks gets the
    // face's ".notdef" box. Known glyphs are found without allocating. The reference lives as long as
    // the atlas.
    const AtlasGlyph& Glyph(FontStyle style, char32_t codePoint);
    // Packs every code point of [first, last] of a style now.
    void Warm(FontStyle style, char32_t first, char32_t last);

    int width() const { return kWidth; }
    int height() const { return height_; }
    const uint8_t* pixels() const { return pixels_.data(); }
    // Bumped by every change of the image (a glyph packed, the image grown).
    uint64_t revision() const { return revision_; }
    // The revision that last wrote each row.
    const std::vector<uint64_t>& rowRevisions() const { return rowRevisions_; }
    size_t glyphCount() const { return glyphs_.size(); }
    // Where each packed glyph with an outline sits (for checks; allocates).
    std::vector<AtlasRect> PackedRects() const;

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    static uint64_t Key(FontStyle style, uint32_t value) {
        return (static_cast<uint64_t>(style) << 32) | value;
    }
    void WarmPrintable();
    size_t Pack(FontStyle style, int glyphIndex);
    size_t Store(FontStyle style, int glyphIndex, const SdfBitmap& field);
    std::optional<AtlasRect> Place(int width, int height);
    bool Grow(int neededBottom);

    const FontLibrary& fonts_;
    int maxHeight_;
    int height_;
    bool full_ = false;
    std::vector<uint8_t> pixels_;
    std::vector<uint64_t> rowRevisions_;
    std::vector<Shelf> shelves_;
    std::deque<AtlasGlyph> glyphs_;  // never moved: references handed out stay valid
    std::vector<AtlasRect> rects_;
    std::unordered_map<uint64_t, size_t> byCodePoint_;
    std::unordered_map<uint64_t, size_t> byGlyphIndex_;
    uint64_t revision_ = 1;
};

}  // namespace engine
