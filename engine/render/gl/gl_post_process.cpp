#include "engine/render/gl/gl_post_process.h"

#include <epoxy/gl.h>

namespace engine {

GlPostProcess::GlPostProcess() = default;
GlPostProcess::~GlPostProcess() = default;

bool GlPostProcess::Begin(const PostProcessProfile&, int width, int height, FrameCounters&) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    return false;
}

void GlPostProcess::End(const FrameView&, FrameCounters&) {}

}  // namespace engine
