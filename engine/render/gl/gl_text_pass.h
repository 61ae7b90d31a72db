#pragma once
// GlTextPass: draws every active WorldText (place labels, the podium's place, the map's station
// labels) from the glyph atlas, in the world with the scene's depth, after the transparent items.
//
// Each text's glyph quads are laid out once and kept until its text, size, style or anchor changes;
// a frame only places the kept quads at the text's pose into one reused vertex buffer and draws them
// in at most two calls (depth-tested, then always-on-top), farthest text first, blended over the
// scene without writing depth and fogged like it.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/font/glyph_atlas.h"
#include "engine/render/font/text_layout.h"
#include "engine/render/gl/frame_view.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_text_atlas_texture.h"
#include "engine/render/world_text.h"

namespace engine {

class GlTextPass {
public:
    // Needs a current GL context.
    GlTextPass();
    ~GlTextPass();
    GlTextPass(const GlTextPass&) = delete;
    GlTextPass& operator=(const GlTextPass&) = delete;

    void Draw(const FrameView& view, FrameCounters& counters);

    // Texts laid out since the pass was made (a steady frame lays out none).
    uint64_t layoutsDone() const { return layouts_; }
    const GlTextAtlasTexture& atlasTexture() const { return texture_; }
    // The interface draws its glyphs from the same copy.
    GlyphAtlas& atlas() { return atlas_; }
    GlTextAtlasTexture& atlasTexture() { return texture_; }

private:
    struct Vertex {
        float x, y, z;
        float u, v;  // atlas texels
        uint8_t color[4];
    };
    // A text as last laid out, in its object's local units with the anchor on the origin.
    struct Layout {
        std::string text;
        int fontSize = 0;
        float characterSize = 0;
        bool bold = false;
        TextAnchor3D anchor = TextAnchor3D::MiddleCenter;
        TextBlock block;
        Vec2 offset{0};  // added to the block's quads: minus the anchor's point
        uint64_t lastFrame = 0;
        bool laidOut = false;
    };
    struct Visible {
        const WorldText* text;
        const Layout* layout;
        Mat4 model;
        float depth;
    };

    const Layout& LayoutOf(const WorldText& text);
    Mat4 ModelOf(const WorldText& text, const FrameView& view) const;
    void Append(const Visible& item);
    void EnsureCapacity(size_t quads, FrameCounters& counters);
    void ForgetVanished(size_t registered);

    GlyphAtlas& atlas_;
    GlTextAtlasTexture texture_;
    GlProgram program_;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    size_t capacityQuads_ = 0;
    std::unordered_map<const WorldText*, Layout> cache_;
    std::vector<Visible> visible_;
    std::vector<Vertex> vertices_;
    uint64_t frame_ = 0;
    uint64_t layouts_ = 0;
};

}  // namespace engine
