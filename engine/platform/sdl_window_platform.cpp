/*
 * Opens a window and runs its side of the frame loop: time, events, drawing, presenting and an
 * optional picture of one frame. The first BeginFrame attaches the platform to the application,
 * which installs the renderer and hooks DrawFrame into the Render phase. Events go to the input
 * first, and then change the screen size, the focus or the wish to quit. Drawing and swapping both
 * ask SkipsDrawing, so a frame left undrawn is not swapped either. The drawable size kept here is
 * shared by the renderer, Screen and the picture.
 */
#include "engine/platform/sdl_window_platform.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/heap_policy.h"
#include "engine/platform/png_file.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {

SdlWindowPlatform::SdlWindowPlatform(const WindowPlatformSettings& settings)
    : window_(std::make_unique<SdlGlWindow>(settings.window)), virtualFrameTime_(settings.virtualFrameTime) {
    // The driver's per-frame allocations come back to the heap, not the system, while this window draws.
    KeepFreedHeapForReuse();
    // Sets the screen size before the first frame. The stored size starts at 0x0 and UpdateScreen
    // never goes below 1x1, so this first call cannot be taken for an unchanged size.
    UpdateScreen();
}

SdlWindowPlatform::~SdlWindowPlatform() = default;

// Runs once, from the first BeginFrame, because it needs a current application to take the
// renderer from. The hook holds a plain `this`, so the platform must live as long as the
// application can still run its Render phase.
void SdlWindowPlatform::Attach() {
    attached_ = true;
    Application& app = Application::Checked();
    renderer_ = &app.System<GlRenderer>();
    app.AddHook(FramePhase::Render, [this] { DrawFrame(); }, "GlRenderer.Draw");
    // Mesa's CPU rasterisers and the offscreen driver accept a swap interval and still return at once.
    const bool realVsync =
        window_->vsyncAccepted() && !renderer_->IsSoftware() && window_->videoDriver() != "offscreen";
    // If a swap that returns at once were taken for vertical sync, nothing would hold the frame
    // rate; BeginFrame therefore sleeps in that case.
    pacesItself_ = !realVsync;
    Log::Info("window: {}x{} pixels on the {} driver, {} ({}, {}); {}", drawableWidth_, drawableHeight_,
              window_->videoDriver(), window_->contextDescription(), renderer_->rendererName(),
              renderer_->versionName(),
              virtualClock() ? "virtual clock" : (pacesItself_ ? "paced by the game's clock" : "vsync"));
}

// With a picture asked for at frame 100, frames below 92 are skipped, 92 to 99 are drawn as the
// run-up and 100 is the picture. Once it is taken, drawing goes on as usual.
bool SdlWindowPlatform::SkipsDrawing() const {
    // On the virtual clock nobody watches the frames before a picture: the last few are drawn, for
    // whatever carries over from one frame to the next, and the rest only simulated.
    return virtualClock() && pictureFrame_ && !pictureTaken_ &&
           Time::frameCount() < *pictureFrame_ - kFramesDrawnBeforePicture;
}

void SdlWindowPlatform::DrawFrame() {
    // Skipped frames add nothing to the totals, so the averages in DescribeFrames are per drawn
    // frame.
    if (SkipsDrawing()) return;
    renderer_->Draw(drawableWidth_, drawableHeight_);
    const FrameCounters& c = renderer_->counters();
    RenderTotals& t = renderTotals_;
    ++t.frames;
    t.drawCalls += c.drawCalls;
    t.maxDrawCalls = std::max(t.maxDrawCalls, c.drawCalls);
    t.triangles += c.triangles;
    t.itemsVisible += c.itemsVisible;
    t.itemsCulled += c.itemsCulled;
    // Uses unscaled time, so the one-second mark does not shift with the game's time scale.
    if (Time::unscaledTimeAsDouble() > 1.0) t.buffersCreatedLater += c.buffersCreated;
    t.sceneMs += c.sceneMs;
    t.particlesMs += c.particlesMs;
    t.textMs += c.textMs;
    t.postMs += c.postMs;
}

std::string SdlWindowPlatform::DescribeFrames() const {
    std::string text = stats_.Describe();
    const RenderTotals& t = renderTotals_;
    // Without a drawn frame the averages below would divide by zero.
    if (t.frames == 0) return text;
    const double n = double(t.frames);
    text += fmt::format(
        "\nrenderer per frame: {:.1f} draw calls (most {}), {:.0f} triangles, {:.1f} items drawn, {:.1f} culled; "
        "CPU ms: scene {:.2f}, particles {:.2f}, text {:.2f}, post {:.2f}; GPU buffers created after the first "
        "second: {}",
        double(t.drawCalls) / n, t.maxDrawCalls, double(t.triangles) / n, double(t.itemsVisible) / n,
        double(t.itemsCulled) / n, t.sceneMs / n, t.particlesMs / n, t.textMs / n, t.postMs / n,
        t.buffersCreatedLater);
    return text;
}

// Returns the seconds the frame advances by. A virtual clock gives its fixed step and never
// touches the real clock; otherwise the real clock waits for `interval`, where 0 asks for no sleep
// of its own.
double SdlWindowPlatform::BeginFrame(double frameInterval) {
    if (!attached_) Attach();
    if (virtualFrameTime_) {
        stats_.BeginFrame();
        return *virtualFrameTime_;
    }
    double interval = frameInterval;
    if (pacesItself_) {
        // Never a busy loop: without vertical sync a frame rate is always kept.
        if (interval <= 0.0) {
            const int target = Application::targetFrameRate();
            // A frame interval of 0 with a target of 50 gives 1/50 = 0.02 s; without a positive
            // target it is 1/60 s.
            interval = 1.0 / (target > 0 ? target : 60);
        }
    } else {
        // The swap waits for the display; sleep only for a rate well below its refresh.
        const int refresh = window_->refreshRate();
        // At 60 Hz the limit is 1.5 / 60 = 0.025 s: a 60 fps interval (0.0167) is left to the
        // swap, a 30 fps one (0.0333) is slept. With an unknown refresh rate the swap alone paces.
        if (refresh <= 0 || interval < 1.5 / refresh) interval = 0.0;
    }
    const double elapsed = clock_.BeginFrame(interval);
    // Starts after the clock has returned, so its sleep lies outside the span that Present ends
    // with EndFrame.
    stats_.BeginFrame();
    return elapsed;
}

void SdlWindowPlatform::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Input sees the event first and its result is ignored: a lost focus or Alt-F4 matters to
        // both sides.
        input_.Handle(event);
        switch (event.type) {
            case SDL_QUIT: RequestQuit("asked to quit"); break;
            case SDL_WINDOWEVENT:
                if (event.window.windowID == window_->windowId()) HandleWindowEvent(event);
                break;
            case SDL_KEYDOWN:
                // Window managers close on Alt-F4 themselves; without one the game does.
                if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT)) {
                    RequestQuit("Alt-F4");
                }
                break;
            default: break;
        }
    }
}

// May be called repeatedly, as by a held Alt-F4 or a close followed by SDL_QUIT; the reason is
// logged for the first call alone.
void SdlWindowPlatform::RequestQuit(const char* why) {
    if (!quitRequested_) Log::Info("window: {}; quitting", why);
    quitRequested_ = true;
    Application::Quit();
}

void SdlWindowPlatform::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        // SDL can send both size events for one resize; the second finds the size unchanged in
        // UpdateScreen. A change of display matters for the DPI and pixel ratio even at the same
        // size.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateScreen(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetFocus(false); break;
        case SDL_WINDOWEVENT_RESTORED:
            // A restored window need not have the keyboard, so SDL's flag decides.
            SetFocus((SDL_GetWindowFlags(window_->window()) & SDL_WINDOW_INPUT_FOCUS) != 0);
            break;
        case SDL_WINDOWEVENT_CLOSE: RequestQuit("the window was closed"); break;
        default: break;
    }
}

void SdlWindowPlatform::UpdateScreen() {
    int width = 0;
    int height = 0;
    window_->DrawableSize(width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    Screen::SetDpi(window_->Dpi());
    // DPI and pixel ratio are passed on before the early return, since they can change while the
    // pixel size does not.
    input_.SetScreen(width, height, window_->PixelRatio());
    if (width == drawableWidth_ && height == drawableHeight_) return;
    drawableWidth_ = width;
    drawableHeight_ = height;
    Screen::SetSize(width, height);
    Log::Info("window: screen {}x{} pixels", width, height);
}

void SdlWindowPlatform::SetFocus(bool focused) {
    // The offscreen driver's window is never anyone's focus; its run must not read as interrupted.
    if (!Application::Current() || window_->videoDriver() == "offscreen") return;
    // Minimising can report hidden, minimised and focus lost in turn; the application hears of the
    // change once.
    if (focused == Application::isFocused()) return;
    Log::Info("window: focus {}", focused ? "gained" : "lost");
    Application::SetFocused(focused);
}

// Replaces an earlier request and its result. A frame already past is taken at the next Present,
// which tests for "at or after".
void SdlWindowPlatform::RequestPicture(int frame, std::filesystem::path file) {
    pictureFrame_ = std::max(frame, 1);
    pictureFile_ = std::move(file);
    pictureTaken_ = false;
    pictureError_.clear();
}

void SdlWindowPlatform::Present() {
    if (pictureFrame_ && !pictureTaken_ && Time::frameCount() >= *pictureFrame_) {
        // Set before the attempt, so a failed write is not tried again at the following frames;
        // pictureError_ tells the failure.
        pictureTaken_ = true;
        try {
            // Room for the PNG's filter bytes too: the picture is held once while it is written.
            pixels_.reserve(size_t(drawableWidth_) * size_t(drawableHeight_) * 4 + size_t(drawableHeight_));
            // Read before the swap, after which the back buffer's contents are undefined.
            ReadFramePixels(drawableWidth_, drawableHeight_, pixels_);
            WritePngInPlace(pictureFile_, drawableWidth_, drawableHeight_, pixels_);
            Log::Info("window: frame {} written to '{}'", Time::frameCount(), pictureFile_.string());
        } catch (const std::exception& e) {
            pictureError_ = e.what();
            Log::Error("{}", pictureError_);
        }
    }
    if (!SkipsDrawing()) window_->Swap();
    stats_.EndFrame();
}

}  // namespace engine
