// Every program of the scene renderer compiles and links on an OpenGL ES 3.0 context, as phones
// give. The context kind is settled once per process, so the check runs in a child of its own.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/render/gl/gl_blob_shadow_pass.h"
#include "engine/render/gl/gl_mesh_pass.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_sky_pass.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "support/keep_gl_drivers.h"

namespace {

// Runs in the death test's child and never returns: exit code 0 means every object below was
// constructed, 1 that an exception was thrown, 2 that no ES context could be had. The reason goes
// to stderr.
[[noreturn]] void CompileOnEs() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        std::exit(2);
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("es", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no ES context: %s\n", SDL_GetError());
        std::exit(2);
    }
    testing_support::KeepGlDriversLoaded();
    int status = 0;
    try {
        // Without this check a desktop context would let the test pass without trying ES; the
        // throw ends in status 1.
        if (!engine::GlIsEs()) throw std::runtime_error("the context is not ES");
        // Locals of the try block, so they are destroyed, even on a throw, while the context still
        // exists.
        engine::GlTextureCache textures;
        engine::GlMeshPass meshes;
        engine::GlSkyPass sky;
        engine::GlBlobShadowPass blobs;
        std::fprintf(stderr, "all programs linked\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::exit(status);
}

TEST(GlesPrograms, EveryProgramCompilesAndLinksOnOpenGlEs3) {
    // The threadsafe style starts the test binary afresh for the child instead of only forking, so
    // no state settled by earlier tests carries over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CompileOnEs(), testing::ExitedWithCode(0), "all programs linked");
}

}  // namespace
