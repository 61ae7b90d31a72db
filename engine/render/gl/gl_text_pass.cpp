#include "engine/render/gl/gl_text_pass.h"

namespace engine {

GlTextPass::GlTextPass() = default;
GlTextPass::~GlTextPass() = default;

void GlTextPass::Draw(const FrameView&, FrameCounters&) {}

}  // namespace engine
