#pragma once
// GlBlobShadowPass: every enabled BlobShadow as a soft dark ellipse on a quad in its object's local
// XZ plane, all in one draw after the opaque items: depth-tested against the ground, pulled toward the
// camera by a polygon offset so that it does not fight with it, and faded by the fog.
#include <epoxy/gl.h>

#include <vector>

#include "engine/render/gl/frame_view.h"
#include "engine/render/gl/gl_program.h"

namespace engine {

class DrawRegistry;

class GlBlobShadowPass {
public:
    GlBlobShadowPass();
    ~GlBlobShadowPass();
    GlBlobShadowPass(const GlBlobShadowPass&) = delete;
    GlBlobShadowPass& operator=(const GlBlobShadowPass&) = delete;

    void Draw(const DrawRegistry& registry, const FrameView& view, FrameCounters& counters);

private:
    struct Vertex {
        Vec3 position;
        Vec3 shape;  // -1..1 across, -1..1 along, opacity
    };
    void Reserve(size_t quads, FrameCounters& counters);

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t capacity_ = 0;  // quads
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine
