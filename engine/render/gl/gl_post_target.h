#pragma once
// GlPostTarget: a framebuffer with one RGBA8 colour texture (linear filtering, clamped) and, for the
// scene's own target, a depth-stencil buffer. Made once per size: Resize does nothing when the size
// is already right.
#include <epoxy/gl.h>

namespace engine {

class GlPostTarget {
public:
    GlPostTarget() = default;
    ~GlPostTarget();
    GlPostTarget(const GlPostTarget&) = delete;
    GlPostTarget& operator=(const GlPostTarget&) = delete;

    // True when it had to (re)create its buffers. InvalidOperationError when the driver refuses the
    // framebuffer.
    bool Resize(int width, int height, bool withDepth);
    // Binds the framebuffer with a viewport of its whole size.
    void Bind() const;
    void Release();

    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return framebuffer_ != 0; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool withDepth_ = false;
};

}  // namespace engine
