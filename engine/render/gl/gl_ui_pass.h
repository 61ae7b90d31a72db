#pragma once
// GlUiPass: draws every canvas over the finished 3D picture. Canvases go back to front in their
// sorting order, and each canvas's graphics in their drawing order, with the canvas groups' alphas
// multiplied in. Images sample the one sprite atlas, texts the glyph atlas that world text shares;
// both textures are bound together and each vertex says which one it reads, so a frame of
// screen-space canvases is one draw call from one reused vertex buffer. A world-space canvas is drawn
// with the 3D camera's view in a draw of its own.
//
// Nothing is kept per graphic: the triangles of every visible graphic are rebuilt each frame into
// buffers that keep their storage, which costs less than tracking changes on a screen where timers
// and gauges move every frame anyway.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/render/font/glyph_atlas.h"
#include "engine/render/gl/frame_view.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_text_atlas_texture.h"
#include "engine/render/gl/gl_ui_sprite_atlas.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Canvas;
class Graphic;
class Text;
struct GroupState;
struct Rect;

class GlUiPass {
public:
    // Needs a current GL context; draws glyphs from `glyphs` through its GPU copy `glyphTexture`.
    GlUiPass(GlyphAtlas& glyphs, GlTextAtlasTexture& glyphTexture);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Draws into the bound framebuffer of `width` × `height` pixels and leaves GL's default state.
    void Draw(int width, int height, const FrameView& view, FrameCounters& counters);

    const GlUiSpriteAtlas& sprites() const { return sprites_; }
    // Of the last frame drawn.
    size_t quadsDrawn() const { return indices_.size() / 6; }

private:
    struct Vertex {
        float x, y, z;
        float u, v;          // sprite atlas 0..1, or glyph atlas texels
        uint8_t color[4];
        uint8_t extra[4];    // an image's glow (rgb); a: plain colour 0, a picture 128, a glyph 255
    };
    struct Batch {
        uint32_t firstIndex = 0, count = 0;
        bool world = false;
    };

    void Build(FrameCounters& counters);
    void AddCanvas(Canvas& canvas, FrameCounters& counters);
    void AddGraphic(const Graphic& graphic, const Rect& rect, const GroupState& groups, bool world,
                    FrameCounters& counters);
    void AddText(const Text& text, const Rect& rect, const Mat4& model, float alpha, bool world);
    void Upload(FrameCounters& counters);

    GlyphAtlas& glyphs_;
    GlTextAtlasTexture& glyphTexture_;
    GlUiSpriteAtlas sprites_;
    GlProgram program_;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    UIMesh scratch_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    uint64_t frame_ = 0;
};

}  // namespace engine
