#pragma once
// GlUiPass: draws every canvas over the finished 3D picture. Canvases go back to front in their
// sorting order, and each canvas's graphics in their drawing order, with the canvas groups' alphas
// multiplied in. Images sample the one sprite atlas, texts the glyph atlas that world text shares,
// each with a small program of its own, from one reused vertex buffer. Graphics that overlap nothing
// drawn before them of the other kind share a draw, so a frame of screen-space canvases is a few
// draws, pictures and glyphs in turn. A world-space canvas is drawn with the 3D camera's view in
// draws of its own.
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
    // Forgets the sprite pictures whose owners are gone (with the renderer's other caches).
    void SweepSprites() { sprites_.Sweep(); }
    // Of the last frame drawn.
    size_t quadsDrawn() const { return indices_.size() / 6; }

private:
    struct Vertex {
        float x, y, z;
        float u, v;          // sprite atlas 0..1, or glyph atlas texels
        uint8_t color[4];
        uint8_t extra[4];    // an image's glow (rgb)
    };
    // The triangles of one graphic (a whole text for glyphs) and where they lie.
    struct Piece {
        uint32_t first = 0, count = 0;  // in raw_
        Vec2 lo{0.0f}, hi{0.0f};
        int layer = 0;
        bool glyph = false;
    };
    // Canvases drawn with one view: consecutive screen-space ones, or one world-space canvas.
    struct Batch {
        uint32_t firstPiece = 0, pieceCount = 0;
        bool world = false;
    };
    // One draw call.
    struct Run {
        uint32_t firstIndex = 0, count = 0;
        bool glyph = false;
        bool world = false;
    };

    void Build(FrameCounters& counters);
    void AddCanvas(Canvas& canvas, FrameCounters& counters);
    void AddGraphic(const Graphic& graphic, const Rect& rect, const GroupState& groups, bool world,
                    FrameCounters& counters);
    void AddText(const Text& text, const Rect& rect, const Mat4& model, float alpha, bool world);
    void Order(const Batch& batch);
    void Upload(FrameCounters& counters);

    GlyphAtlas& glyphs_;
    GlTextAtlasTexture& glyphTexture_;
    GlUiSpriteAtlas sprites_;
    GlProgram pictures_;
    GlProgram glyphProgram_;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    UIMesh scratch_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> raw_;      // indices in the order the graphics came
    std::vector<uint32_t> indices_;  // in the order they are drawn
    std::vector<Batch> batches_;
    std::vector<Piece> pieces_;
    std::vector<uint32_t> order_;
    std::vector<Run> runs_;
};

}  // namespace engine
