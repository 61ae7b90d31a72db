#include "engine/render/gl/gl_particle_pass.h"

namespace engine {

GlParticlePass::GlParticlePass() = default;
GlParticlePass::~GlParticlePass() = default;

void GlParticlePass::Draw(const FrameView&, FrameCounters&) {}

}  // namespace engine
