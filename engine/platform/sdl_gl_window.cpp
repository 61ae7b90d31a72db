/*
 * Opens an SDL window with an OpenGL context and reports its size, density and refresh rate. The
 * constructor starts SDL's subsystems, settles the size through ResolveSize, opens a plain context
 * through TryOpen, and goes on to ReopenForGpu unless the renderer's name is a software one.
 * TryOpen and ReopenForGpu share the members that describe the window and context in use. The
 * window is shown and the swap interval set only after that choice.
 */
#include "engine/platform/sdl_gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {

namespace {

constexpr uint32_t kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// The attributes are global to SDL and are read while a window and its context are created, so
// TryOpen calls this before both. Resetting first keeps one attempt's values out of the next.
void SetContextAttributes(bool es, bool msaa, bool depth) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa ? 4 : 0);
}

#if defined(__SANITIZE_ADDRESS__)
// The GL drivers keep allocations until the process ends, and SDL unloads them when the window goes:
// the leak checker would then see them only as unknown code. Keeping every library loaded now mapped
// for the life of the process lets it name them, and the tests' suppressions name the drivers.
void KeepDriversLoaded() {
    // Each dlopen raises the library's reference count and no dlclose follows, which is what keeps
    // it mapped. RTLD_NOLOAD stops it from loading anything new, and returning 0 carries the walk
    // on to the next library.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
}
#else
void KeepDriversLoaded() {}
#endif

}  // namespace

// Integer division cuts fractions off: a usable height of 1080 gives a height of 918 and a width
// of 516. If only 400 units are usable across, the width becomes 400 and the height 711.
void SdlGlWindow::DefaultSize(int usableWidth, int usableHeight, int& width, int& height) {
    if (usableHeight <= 0) {
        width = 540;
        height = 960;
        return;
    }
    height = std::max(16, static_cast<int>(std::floor(usableHeight * 0.85)));
    width = height * 9 / 16;
    if (usableWidth > 0 && width > usableWidth) {
        width = usableWidth;
        height = width * 16 / 9;
    }
    width = std::max(width, 9);
}

// Two given sides are taken as they are, without regard to the display. A single side is completed
// by rounding to the nearest: a width of 720 gives a height of 1280, a height of 100 a width of
// 56.
void SdlGlWindow::ResolveSize(const WindowSettings& settings, int usableWidth, int usableHeight, int& width,
                              int& height) {
    if (settings.width && settings.height) {
        width = *settings.width;
        height = *settings.height;
    } else if (settings.width) {
        width = *settings.width;
        height = std::max(1, static_cast<int>(std::lround(width * 16.0 / 9.0)));
    } else if (settings.height) {
        height = *settings.height;
        width = std::max(1, static_cast<int>(std::lround(height * 9.0 / 16.0)));
    } else {
        DefaultSize(usableWidth, usableHeight, width, height);
    }
}

SdlGlWindow::SdlGlWindow(const WindowSettings& settings) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        // A machine without joysticks still gets its window.
        std::string why = SDL_GetError();
        // The first reason was copied out above because a second failure replaces SDL's error
        // text.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw InvalidOperationError(fmt::format("SDL's video could not start: {}", SDL_GetError()));
        }
        Log::Warning("game controllers are not available: {}", why);
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    videoDriver_ = driver ? driver : "";

    // The offscreen driver invents a display; its size says nothing about a screen someone looks at.
    int usableWidth = 0;
    int usableHeight = 0;
    SDL_Rect usable{};
    if (videoDriver_ != "offscreen" && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        usableWidth = usable.w;
        usableHeight = usable.h;
    }
    int width = 0;
    int height = 0;
    ResolveSize(settings, usableWidth, usableHeight, width, height);

    // Opened hidden until the context is settled, so that a window opened again never flashes.
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string why;
    // The plain context first (with depth only when it is wanted on the CPU): it tells a rasteriser on
    // the CPU, which pays for every sample of every pixel (multisampling roughly doubles the frame
    // there), from a GPU, for which the window opens again with multisampling and depth. A context
    // made only to be thrown away would leave the CPU rasteriser's process megabytes larger for the
    // rest of the run.
    const bool depth = settings.depthOnCpuRasteriser;
    const bool opened = TryOpen(width, height, flags, false, false, depth, why) ||
                        TryOpen(width, height, flags, true, false, depth, why);
    if (!opened) {
        // The destructor does not run when the constructor throws, so the subsystems are given
        // back here. TryOpen has already destroyed any window it failed with.
        SDL_QuitSubSystem(kSubsystems);
        throw InvalidOperationError(fmt::format("no OpenGL 3.3 or ES 3.0 window could open: {}", why));
    }
    const GLubyte* renderer = glGetString(GL_RENDERER);
    if (!renderer || !IsSoftwareRendererName(reinterpret_cast<const char*>(renderer))) {
        ReopenForGpu(width, height, flags);
    }
    SDL_ShowWindow(window_);
    SDL_SetWindowTitle(window_, settings.title.c_str());
    // The byte count must match exactly, since SDL reads the rows through a bare pointer: a 32x32
    // icon needs 4096 bytes.
    if (settings.icon && settings.icon->width > 0 && settings.icon->height > 0 &&
        settings.icon->rgba.size() == size_t(settings.icon->width) * size_t(settings.icon->height) * 4) {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(settings.icon->rgba.data()), settings.icon->width, settings.icon->height, 32,
            settings.icon->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            // SDL makes its own copy of the icon, so the surface, which only borrows the settings'
            // pixels, can be freed at once.
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    // The swap interval applies to the current context, so this has to come after ReopenForGpu,
    // which may have replaced it.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
}

// Writes the members only once both window and context exist, so a failed attempt leaves them
// alone. A success overwrites window_ and glContext_ without freeing what they held: the caller
// must have kept the former pair.
bool SdlGlWindow::TryOpen(int width, int height, uint32_t flags, bool es, bool msaa, bool depth, std::string& why) {
    SetContextAttributes(es, msaa, depth);
    SDL_Window* window =
        SDL_CreateWindow("Vellox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        why = SDL_GetError();
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        why = SDL_GetError();
        SDL_DestroyWindow(window);
        return false;
    }
    window_ = window;
    glContext_ = context;
    depth_ = depth;
    KeepDriversLoaded();
    int samples = 0;
    // The driver may grant another count than the 4 asked for, so the new context is asked what it
    // has.
    if (msaa && SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) == 0) samples_ = samples;
    context_ = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    if (samples_ > 0) context_ += fmt::format(", {}x MSAA", samples_);
    return true;
}

// The plain pair stays alive in locals until a replacement is open, so that a failure has
// something to fall back on.
void SdlGlWindow::ReopenForGpu(int width, int height, uint32_t flags) {
    SDL_Window* plainWindow = window_;
    void* plainContext = glContext_;
    const std::string plainDescription = context_;
    // The profile that already worked is read back from the description, so this prefix has to
    // match the text TryOpen writes.
    const bool es = plainDescription.rfind("OpenGL ES", 0) == 0;
    const bool plainDepth = depth_;
    window_ = nullptr;
    glContext_ = nullptr;
    std::string why;
    // Depth without multisampling is tried only if the plain context was opened without depth;
    // otherwise it would ask for what is already there.
    const bool opened = TryOpen(width, height, flags, es, true, true, why) ||
                        (!plainDepth && TryOpen(width, height, flags, es, false, true, why));
    if (opened) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(plainContext));
        SDL_DestroyWindow(plainWindow);
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
        return;
    }
    Log::Info("window: no multisampled context with depth ({}); keeping the plain one", why);
    // The two pointers were cleared above, so the former state is put back whole; samples_ is 0
    // because the plain context is opened without multisampling.
    window_ = plainWindow;
    glContext_ = plainContext;
    context_ = plainDescription;
    samples_ = 0;
    depth_ = plainDepth;
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
}

SdlGlWindow::~SdlGlWindow() {
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

uint32_t SdlGlWindow::windowId() const { return SDL_GetWindowID(window_); }

int SdlGlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void SdlGlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void SdlGlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

// Only the widths are compared: 1080 pixels across 540 units give 2. If either width is not
// positive the answer is 1, which also avoids dividing by zero.
float SdlGlWindow::PixelRatio() const {
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    WindowSize(windowWidth, windowHeight);
    DrawableSize(pixelWidth, pixelHeight);
    if (windowWidth <= 0 || pixelWidth <= 0) return 1.0f;
    return float(pixelWidth) / float(windowWidth);
}

// With a pixel ratio of 2, a display that reports 110 gives 220, and one that reports nothing
// usable gives 192.
float SdlGlWindow::Dpi() const {
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (videoDriver_ != "offscreen" && display >= 0 &&
        SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0.0f &&
        std::isfinite(diagonal)) {
        return diagonal * PixelRatio();
    }
    return 96.0f * PixelRatio();
}

void SdlGlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
