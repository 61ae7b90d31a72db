#pragma once
// GlParticlePass: draws the live particles of every active particle system as camera-facing quads
// (stretched along their velocity where a system asks for it), alpha-blended or additive, after the
// opaque scene and before the other transparent items' text. All particles of a frame go through one
// reused dynamic buffer in a few draws.
//
// Each particle is one instance of a four-corner strip: its centre and the two half-edges of its quad,
// worked out on the CPU, and its colour as bytes. The systems are grouped by blend and texture: the
// alpha-blended ones first, back to front by the distance of their particles' centre, then the
// additive ones (whose order does not matter), and neighbours that share a texture and blend share a
// draw. Fog fades alpha particles to the fog colour and additive ones to nothing, as the scene's fog
// does by distance.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/render/gl/frame_view.h"
#include "engine/render/gl/gl_particle_textures.h"
#include "engine/render/gl/gl_program.h"

namespace engine {

class ParticleSystem;

class GlParticlePass {
public:
    // Needs a current GL context.
    GlParticlePass();
    ~GlParticlePass();
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    // With the scene's depth buffer bound and its depth writes off. When it draws, it leaves blending
    // off, the depth test on and depth writes off.
    void Draw(const FrameView& view, FrameCounters& counters);

    // The particles the dynamic buffer holds before it has to grow.
    int bufferCapacity() const { return capacity_; }
    // Draw calls of the last frame.
    int lastDraws() const { return static_cast<int>(draws_.size()); }

    struct Instance {
        float center[3];
        float axisX[3];  // half the quad's width, along its texture's u
        float axisY[3];  // half its height, along v (the velocity of a stretched particle)
        uint8_t color[4];
    };

private:
    struct SystemEntry {
        const ParticleSystem* system = nullptr;
        GLuint texture = 0;
        bool additive = false;
        float distance = 0;  // squared, from the camera to the centre of its particles
    };
    struct DrawGroup {
        int first = 0;
        int count = 0;
        GLuint texture = 0;
        bool additive = false;
    };

    void Gather(const FrameView& view, FrameCounters& counters);
    void Write(const FrameView& view);
    void Upload(FrameCounters& counters);
    void Submit(const FrameView& view, FrameCounters& counters);
    void PointAttributes(int firstInstance) const;

    GlProgram program_;
    GlParticleTextures textures_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    int capacity_ = 0;
    std::vector<SystemEntry> entries_;
    std::vector<Instance> instances_;
    std::vector<DrawGroup> draws_;
};

}  // namespace engine
