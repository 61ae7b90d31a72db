#pragma once
// A real GL context for the pass tests: a small window on SDL's offscreen driver (software GL, no
// display needed), a painter for flat rectangles to stand for the scene, and reads of
// the window's pixels. One per test; each test runs in its own process.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/platform/sdl_gl_window.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"

namespace render_post_test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    int Sum() const { return r + g + b; }
};

// Window pixels as read back, with the GL origin (x right, y up from the bottom row).
class Picture {
public:
    Picture(int width, int height) : width_(width), height_(height) {
        engine::ReadFramePixels(width, height, pixels_);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgba At(int x, int y) const {
        const uint8_t* p = pixels_.data() + (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    const std::vector<uint8_t>& bytes() const { return pixels_; }

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

// Fills rectangles given in normalised device coordinates, at a depth, with depth writes on.
class Painter {
public:
    Painter()
        : program_("test painter", R"(
uniform vec4 uRect;
uniform float uDepth;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(mix(uRect.xy, uRect.zw, corner), uDepth, 1.0);
}
)",
                   R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)") {
        glGenVertexArrays(1, &vao_);
    }
    ~Painter() { glDeleteVertexArrays(1, &vao_); }

    void Clear(engine::Color color) const {
        glDepthMask(GL_TRUE);
        glClearColor(color.r, color.g, color.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void Fill(float x0, float y0, float x1, float y1, engine::Color color, float depth = 0.0f) const {
        program_.Use();
        glUniform4f(program_.Uniform("uRect"), x0, y0, x1, y1);
        glUniform1f(program_.Uniform("uDepth"), depth);
        glUniform4f(program_.Uniform("uColor"), color.r, color.g, color.b, 1.0f);
        glBindVertexArray(vao_);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
        glUseProgram(0);
    }

private:
    engine::GlProgram program_;
    GLuint vao_ = 0;
};

class GlTest : public testing::Test {
protected:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    GlTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        window_ = std::make_unique<engine::SdlGlWindow>(settings);
        window_->DrawableSize(width_, height_);
        painter_ = std::make_unique<Painter>();
        glViewport(0, 0, width_, height_);
    }
    ~GlTest() override {
        painter_.reset();
        window_.reset();
    }

    Picture Read() const { return Picture(width_, height_); }

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<engine::SdlGlWindow> window_;
    std::unique_ptr<Painter> painter_;
};

}  // namespace render_post_test
