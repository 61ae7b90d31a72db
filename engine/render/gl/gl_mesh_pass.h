#pragma once
// GlMeshPass: draws a frame's GlDrawList, opaque items with depth writes and transparent ones
// (alpha or additive) without. Runs of items that share mesh, sub-mesh and material go out as one
// instanced draw; every item's model matrix and tint sit in one instance buffer, refilled each frame
// and grown only when a frame needs more room than any before.
#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/gl/frame_view.h"
#include "engine/render/gl/gl_draw_list.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_texture_cache.h"

namespace engine {

class GlMeshPass {
public:
    // Needs a current GL context.
    GlMeshPass();
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    // Fills the instance buffer for the whole list; before either pass.
    void Prepare(const GlDrawList& list, const FrameView& view, FrameCounters& counters);
    void DrawOpaque(const GlDrawList& list, GlTextureCache& textures, FrameCounters& counters);
    void DrawTransparent(const GlDrawList& list, GlTextureCache& textures, FrameCounters& counters);

private:
    struct Instance {
        Mat4 model;
        Color tint;
    };
    void DrawRange(const GlDrawList& list, size_t begin, size_t end, GlTextureCache& textures,
                   FrameCounters& counters);
    void SetFrameUniforms(const GlProgram& program, const FrameView& view);
    // The program, compiled on first use.
    const GlProgram& Program(DrawProgram which);

    std::array<GlProgram, kDrawProgramCount> programs_;  // by DrawProgram; invalid until first used
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<Instance> instances_;
};

}  // namespace engine
