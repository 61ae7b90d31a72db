#include "engine/render/gl/gl_post_process.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/gl/gl_post_shaders.h"

namespace engine {

namespace {

constexpr float kOn = 1e-4f;
constexpr float kBloomThreshold = 0.7f;
constexpr float kAberrationAtCorners = 0.03f;
constexpr float kMotionSpread = 0.12f;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

GlProgram CompositeVariant(int variant) {
    std::vector<std::string> defines;
    if (variant & 1) defines.emplace_back("BLOOM");
    if (variant & 2) defines.emplace_back("ABERRATION");
    if (variant & 4) defines.emplace_back("MOTION_BLUR");
    if (variant & 8) defines.emplace_back("GRADE");
    if (variant & 16) defines.emplace_back("VIGNETTE");
    return GlProgram("post composite", post_shaders::kFullScreenVertex, post_shaders::kCompositeFragment, defines);
}

// Whether the default framebuffer has a depth buffer: a window opened without one on a CPU
// rasteriser gets every scene through the post-processing's own target.
bool WindowHasDepth() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    GLint bits = 0;
    if (type != GL_NONE) {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return bits > 0;
}

void BindTexture(int unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace

GlPostProcess::GlPostProcess()
    : radial_("post motion blur", post_shaders::kFullScreenVertex, post_shaders::kRadialBlurFragment),
      windowHasDepth_(WindowHasDepth()) {
    // The race's speed look now, so that it does not stall the frame it first shows in; bloom and any
    // other mix of effects when they first come (a quarter of a millisecond each). Every program
    // compiled holds its machine code for the run: on a CPU rasteriser that is megabytes a program,
    // so nothing is made ahead that a run may never show (a frame without effects is no composite).
    Composite(kAberration | kMotionBlur | kVignette);
    SetSourceUnit(radial_);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
}

void GlPostProcess::SetSourceUnit(const GlProgram& program) {
    program.Use();
    glUniform1i(program.Uniform("uSource"), 0);
}

GlPostProcess::~GlPostProcess() { glDeleteVertexArrays(1, &vao_); }

void GlPostProcess::SetSceneScale(float scale) {
    sceneScale_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f);
}

const GlProgram& GlPostProcess::Composite(int variant) {
    GlProgram& program = composites_[static_cast<size_t>(variant)];
    if (!program.valid()) {
        program = CompositeVariant(variant);
        program.Use();
        glUniform1i(program.Uniform("uScene"), 0);
        glUniform1i(program.Uniform("uBloom"), 1);
        glUniform1i(program.Uniform("uBlur"), 2);
        glUseProgram(0);
    }
    return program;
}

bool GlPostProcess::Begin(const PostProcessProfile& profile, int width, int height, FrameCounters& counters) {
    const auto start = std::chrono::steady_clock::now();
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    profile_ = profile;
    const bool scaled = sceneScale_ < 1.0f;
    active_ = scaled || !windowHasDepth_ || !(profile == PostProcessProfile{});
    if (!active_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        return false;
    }
    sceneWidth_ = scaled ? std::max(1, static_cast<int>(std::lround(width_ * sceneScale_))) : width_;
    sceneHeight_ = scaled ? std::max(1, static_cast<int>(std::lround(height_ * sceneScale_))) : height_;
    if (scene_.Resize(sceneWidth_, sceneHeight_, true)) ++counters.buffersCreated;
    scene_.Bind();
    counters.postMs += MsSince(start);
    return true;
}

void GlPostProcess::End(const FrameView&, FrameCounters& counters) {
    if (!active_) return;
    active_ = false;
    const auto start = std::chrono::steady_clock::now();
    lastPasses_ = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);

    int variant = 0;
    if (profile_.bloom > kOn) {
        RunBloom(counters);
        variant |= kBloom;
    }
    if (std::fabs(profile_.chromaticAberration) > kOn) variant |= kAberration;
    const Color tint = profile_.tint;
    if (profile_.saturation != 0.0f || tint.r != 1.0f || tint.g != 1.0f || tint.b != 1.0f) variant |= kGrade;
    if (profile_.vignette > kOn) variant |= kVignette;
    if (profile_.motionBlur > kOn) {
        RunMotionBlur(counters);
        variant |= kMotionBlur;
    }
    if (sceneScale_ < 1.0f) {
        // The effects at the scene's own size, then one filtered scale-up to the window: a plain
        // copy is the cheapest pass over the window's pixels, and the composite's taps are paid on
        // the scene's pixels only. A frame without effects is scaled up straight from the scene.
        const GlPostTarget* shown = &scene_;
        if (variant != 0) {
            if (composed_.Resize(sceneWidth_, sceneHeight_, false)) ++counters.buffersCreated;
            composed_.Bind();
            Composite(variant, counters);
            shown = &composed_;
        }
        ScaleUp(*shown, counters);
    } else if (variant == 0) {
        // A window without depth has the scene drawn into the target for its depth alone.
        ScaleUp(scene_, counters);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        Composite(variant, counters);
    }

    for (int unit = 2; unit >= 0; --unit) BindTexture(unit, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    counters.postMs += MsSince(start);
}

void GlPostProcess::RunBloom(FrameCounters& counters) {
    if (!bright_.valid()) {
        bright_ = GlProgram("post bright pass", post_shaders::kFullScreenVertex, post_shaders::kBrightFragment);
        SetSourceUnit(bright_);
        blur_ = GlProgram("post blur", post_shaders::kFullScreenVertex, post_shaders::kBlurFragment);
        SetSourceUnit(blur_);
    }
    const int w = std::max(1, (width_ + 3) / 4);
    const int h = std::max(1, (height_ + 3) / 4);
    if (bloomA_.Resize(w, h, false)) ++counters.buffersCreated;
    if (bloomB_.Resize(w, h, false)) ++counters.buffersCreated;

    bloomA_.Bind();
    bright_.Use();
    glUniform2f(bright_.Uniform("uSourceTexel"), 1.0f / float(sceneWidth_), 1.0f / float(sceneHeight_));
    glUniform1f(bright_.Uniform("uThreshold"), kBloomThreshold);
    BindTexture(0, scene_.texture());
    DrawTriangle(counters);

    blur_.Use();
    bloomB_.Bind();
    glUniform2f(blur_.Uniform("uStep"), 1.0f / float(w), 0.0f);
    BindTexture(0, bloomA_.texture());
    DrawTriangle(counters);

    bloomA_.Bind();
    glUniform2f(blur_.Uniform("uStep"), 0.0f, 1.0f / float(h));
    BindTexture(0, bloomB_.texture());
    DrawTriangle(counters);

    // A second round with taps twice as far apart: a glow about three times wider than one round's,
    // for two more passes on a sixteenth of the pixels.
    bloomB_.Bind();
    glUniform2f(blur_.Uniform("uStep"), 2.0f / float(w), 0.0f);
    BindTexture(0, bloomA_.texture());
    DrawTriangle(counters);

    bloomA_.Bind();
    glUniform2f(blur_.Uniform("uStep"), 0.0f, 2.0f / float(h));
    BindTexture(0, bloomB_.texture());
    DrawTriangle(counters);
}

void GlPostProcess::RunMotionBlur(FrameCounters& counters) {
    if (motion_.Resize(std::max(1, (width_ + 7) / 8), std::max(1, (height_ + 7) / 8), false)) {
        ++counters.buffersCreated;
    }
    motion_.Bind();
    radial_.Use();
    glUniform1f(radial_.Uniform("uSpread"), kMotionSpread * std::min(profile_.motionBlur, 1.0f));
    BindTexture(0, scene_.texture());
    DrawTriangle(counters);
}

void GlPostProcess::ScaleUp(const GlPostTarget& source, FrameCounters& counters) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, source.width(), source.height(), 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    ++counters.drawCalls;
    counters.triangles += 2;
    ++lastPasses_;
}

void GlPostProcess::Composite(int variant, FrameCounters& counters) {
    const GlProgram& program = Composite(variant);
    program.Use();
    // In whole texels of the scene, which has the size of the target the composite draws into.
    const float aberration = kAberrationAtCorners * profile_.chromaticAberration;
    glUniform2f(program.Uniform("uAberration"), aberration * float(sceneWidth_), aberration * float(sceneHeight_));
    // Half the strength already shows the whole blurred picture in the corners; the rest is spread.
    glUniform1f(program.Uniform("uBlurAmount"), std::clamp(profile_.motionBlur * 2.0f, 0.0f, 1.0f));
    glUniform1f(program.Uniform("uBloomAmount"), std::max(profile_.bloom, 0.0f));
    glUniform1f(program.Uniform("uSaturation"), std::max(1.0f + profile_.saturation, 0.0f));
    glUniform3f(program.Uniform("uTint"), profile_.tint.r, profile_.tint.g, profile_.tint.b);
    glUniform1f(program.Uniform("uVignette"), std::clamp(profile_.vignette, 0.0f, 1.0f));
    BindTexture(2, (variant & kMotionBlur) ? motion_.texture() : 0);
    BindTexture(1, (variant & kBloom) ? bloomA_.texture() : 0);
    BindTexture(0, scene_.texture());
    DrawTriangle(counters);
}

void GlPostProcess::DrawTriangle(FrameCounters& counters) {
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counters.drawCalls;
    ++counters.triangles;
    ++lastPasses_;
}

}  // namespace engine
