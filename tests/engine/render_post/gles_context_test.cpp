// Both passes on an OpenGL ES 3.0 context, which phones give: every shader compiles as ES, and a frame
// with particles and every effect draws without a GL error.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/gl/gl_particle_pass.h"
#include "engine/render/gl/gl_post_process.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/particle_system.h"
#include "support/keep_gl_drivers.h"

namespace {

using namespace engine;

// Draws one particle and a full set of post effects on an OpenGL ES context, then reads the centre
// pixel back. The class holds SDL's video subsystem, a window and a context for as long as it
// lives, and the test skips when the context could not be made. The frame has a fixed order: the
// post process begins, the target is cleared, particles are drawn, and the post process ends
// before anything is read.
class GlesContext {
public:
    GlesContext() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        // SDL keeps these attributes for the whole process and applies them when a window and
        // context are created, so old requests are dropped first and the new ones come before the
        // window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("ES", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        testing_support::KeepGlDriversLoaded();
    }
    ~GlesContext() {
        // The reverse of creation: the context goes before its window, and the video subsystem
        // last.
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok() const { return context_ != nullptr; }
    static constexpr int kSize = 64;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

TEST(GlesContext, BothPassesCompileAndDrawAFrameWithEveryEffect) {
    // Declared first so that it is destroyed last: the passes below are torn down while their
    // context still exists.
    GlesContext context;
    if (!context.ok()) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << SDL_GetError();
    // Which flavour of GL the process runs is settled by its first context.
    if (!GlIsEs()) GTEST_SKIP() << "this process chose desktop GL before; run the test on its own";

    Application app;
    SceneManager::Register("Main", "Scenes/Main", [](Scene&) {});
    SceneManager::LoadScene("Main");
    GameObject& object = GameObject::Create("Sparks");
    // Inactive while the component is added and set up, so playOnAwake is already off when the
    // object wakes and the one particle comes from Emit.
    object.SetActive(false);
    auto& system = object.AddComponent<ParticleSystem>();
    system.main.playOnAwake = false;
    system.main.startSize = 3.0f;
    system.main.startColor = Color(1.0f, 0.2f, 0.1f, 1.0f);
    system.shape.shape = ParticleShape::Point;
    system.rendering.mode = ParticleRenderMode::Stretched;
    object.SetActive(true);
    system.Emit(1);

    GlParticlePass particles;
    GlPostProcess post;
    FrameView view;
    view.cameraPosition = Vec3(0.0f, 0.0f, -10.0f);
    view.view = glm::lookAtLH(view.cameraPosition, Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
    // At 10 units a 60 degree view is 2 * 10 * tan(30°) = 11.5 units high, so a size of 3 spans
    // about 17 of the 64 pixels.
    view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    view.viewProjection = view.projection * view.view;
    view.width = view.height = GlesContext::kSize;
    view.hasCamera = true;
    PostProcessProfile profile;
    profile.vignette = 0.35f;
    profile.chromaticAberration = 0.4f;
    profile.motionBlur = 0.5f;
    profile.bloom = 0.5f;
    profile.saturation = -0.2f;
    profile.tint = Color(1.0f, 0.9f, 0.9f, 1.0f);

    FrameCounters counters;
    ASSERT_TRUE(post.Begin(profile, GlesContext::kSize, GlesContext::kSize, counters));
    // glClear leaves depth alone while depth writes are off, so they are on for the clear and off
    // again for the particles.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(GL_FALSE);
    particles.Draw(view, counters);
    post.End(view, counters);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(counters.particles, 1);

    std::vector<uint8_t> pixels;
    ReadFramePixels(GlesContext::kSize, GlesContext::kSize, pixels);
    // Four bytes a pixel: (32 * 64 + 32) * 4 = 8320, the red byte. The clear was black, so a high
    // value must come from the particle.
    const size_t centre = (size_t(GlesContext::kSize / 2) * GlesContext::kSize + GlesContext::kSize / 2) * 4;
    EXPECT_GT(pixels[centre], 150);  // the particle's red, through the chain
}

}  // namespace
