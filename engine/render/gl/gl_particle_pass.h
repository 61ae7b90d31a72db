#pragma once
// GlParticlePass: draws the live particles of every active particle system as camera-facing quads
// (stretched along their velocity where a system asks for it), alpha-blended or additive, after the
// opaque scene and before the other transparent items' text. All particles of a frame go through one
// reused dynamic buffer in a few draws.
#include "engine/render/gl/frame_view.h"

namespace engine {

class GlParticlePass {
public:
    // Needs a current GL context.
    GlParticlePass();
    ~GlParticlePass();
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    // With the scene's depth buffer bound and its depth writes off.
    void Draw(const FrameView& view, FrameCounters& counters);
};

}  // namespace engine
