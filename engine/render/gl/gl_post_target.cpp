/*
 * Owns an off-screen framebuffer with its attachments and rebuilds them when the requested size or
 * depth choice changes. Resize drops the old objects, builds and checks the new ones, and falls
 * back to the empty state through Release if the check fails. Bind relies on an earlier successful
 * Resize, because framebuffer name 0 is the window's own. The destructor makes GL calls too, so
 * the context must still be current then.
 */
#include "engine/render/gl/gl_post_target.h"

#include <string>

#include "engine/core/errors.h"

namespace engine {

GlPostTarget::~GlPostTarget() { Release(); }

// Zeroing the names makes a second call harmless and turns valid() false, which forces the next
// Resize to build.
void GlPostTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = texture_ = depth_ = 0;
    width_ = height_ = 0;
}

bool GlPostTarget::Resize(int width, int height, bool withDepth) {
    if (width < 1 || height < 1) throw ArgumentError("a render target needs a positive size");
    if (valid() && width == width_ && height == height_ && withDepth == withDepth_) return false;
    Release();
    width_ = width;
    height_ = height;
    withDepth_ = withDepth;

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    // Asked while the new framebuffer is still bound, since the check applies to whatever is
    // bound.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        // The message uses the parameters because Release has already zeroed the members.
        throw InvalidOperationError("the driver refuses a " + std::to_string(width) + "x" + std::to_string(height) +
                                    " render target (status " + std::to_string(status) + ")");
    }
    return true;
}

void GlPostTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

}  // namespace engine
