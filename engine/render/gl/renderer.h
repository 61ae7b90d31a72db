#pragma once
// Renderer: what the frame loop's platform needs of whatever draws the frames. A windowed run has one
// (GlRenderer); a headless run has none and draws nothing.
#include "engine/render/gl/frame_view.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the frame into the default framebuffer of `width` × `height` pixels and leaves it bound,
    // with the full viewport and GL's default state (no depth test, culling or blending).
    virtual void Draw(int width, int height) = 0;
    // What the last frame drawn cost.
    virtual const FrameCounters& counters() const = 0;
    // Frees the GPU copies of meshes and textures whose owners are gone (Draw does it every few
    // seconds by itself).
    virtual void SweepCaches() = 0;
};

}  // namespace engine
