#pragma once
// GlTextAtlasTexture: the GPU copy of a GlyphAtlas, one single-channel texture. Sync uploads only the
// rows the atlas changed since the last upload, and re-specifies the storage only when the atlas grew;
// a steady frame costs one comparison.
#include <epoxy/gl.h>

#include <cstdint>

#include "engine/render/font/glyph_atlas.h"
#include "engine/render/gl/frame_view.h"

namespace engine {

// A glyph's quad from `lo` to `hi` (y up) over the field from `texelMin` to `texelMax` (atlas
// pixels, rows from the top): its corners lower-left, upper-left, upper-right, lower-right, and the
// texel under each, as both text passes draw them.
struct GlyphQuad {
    Vec2 corners[4];
    Vec2 texels[4];
};
inline GlyphQuad MakeGlyphQuad(Vec2 lo, Vec2 hi, Vec2 texelMin, Vec2 texelMax) {
    return {{{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}},
            {{texelMin.x, texelMax.y}, {texelMin.x, texelMin.y}, {texelMax.x, texelMin.y}, {texelMax.x, texelMax.y}}};
}

class GlTextAtlasTexture {
public:
    // Needs a current GL context.
    explicit GlTextAtlasTexture(const GlyphAtlas& atlas);
    ~GlTextAtlasTexture();
    GlTextAtlasTexture(const GlTextAtlasTexture&) = delete;
    GlTextAtlasTexture& operator=(const GlTextAtlasTexture&) = delete;

    // Brings the texture up to the atlas's revision; a grown atlas counts as a texture made.
    void Sync(FrameCounters& counters);

    GLuint id() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t revision() const { return revision_; }
    // Rows sent by the latest Sync that changed anything (for the benchmarks).
    int rowsUploaded() const { return rowsUploaded_; }

private:
    const GlyphAtlas& atlas_;
    GLuint texture_ = 0;
    int width_ = 0, height_ = 0;
    uint64_t revision_ = 0;
    int rowsUploaded_ = 0;
};

}  // namespace engine
