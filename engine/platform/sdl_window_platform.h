#pragma once
// SdlWindowPlatform: the frame loop's platform with a window. It opens the window and its GL context,
// installs the renderer (an application system) into the application it runs under, hands every
// polled event to SdlInput, keeps Screen at the drawable's size, reports the focus to the application,
// quits it when the window is closed (or on Alt-F4, SIGINT, SIGTERM), presents each frame and can keep
// a picture of one of them.
//
// Frames are paced by the display's vertical sync where the driver really waits for it; software GL
// (Xvfb, the offscreen driver) does not, so there the platform sleeps to the target frame rate on a
// real clock. With a virtual clock every frame takes exactly its frame time and nothing waits, as on
// the headless platform, so pictures of the same seed are the same.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/frame_stats.h"
#include "engine/platform/platform.h"
#include "engine/platform/real_clock.h"
#include "engine/platform/sdl_gl_window.h"
#include "engine/platform/sdl_input.h"

namespace engine {

class GlRenderer;

// What the renderer's frames cost, summed over the run (for --frame-stats).
struct RenderTotals {
    long long frames = 0;
    long long drawCalls = 0;
    int maxDrawCalls = 0;
    long long triangles = 0;
    long long itemsVisible = 0;
    long long itemsCulled = 0;
    // GPU buffers and textures made after the first second of the run, when loading is done.
    long long buffersCreatedLater = 0;
    double sceneMs = 0, particlesMs = 0, textMs = 0, postMs = 0;
};

struct WindowPlatformSettings {
    WindowSettings window;
    // Seconds per frame of a virtual clock; unset for the real one.
    std::optional<double> virtualFrameTime;
};

class SdlWindowPlatform final : public Platform {
public:
    // InvalidOperationError saying why when the window cannot open.
    explicit SdlWindowPlatform(const WindowPlatformSettings& settings);
    ~SdlWindowPlatform() override;

    double BeginFrame(double frameInterval) override;
    void PollEvents() override;
    void Present() override;
    bool QuitRequested() const override { return quitRequested_; }
    bool IsHeadless() const override { return false; }

    SdlGlWindow& window() { return *window_; }
    // Null until the first frame, which installs it.
    GlRenderer* renderer() const { return renderer_; }
    // Whether the loop sleeps to its frame rate itself (no usable vertical sync).
    bool pacesItself() const { return pacesItself_; }
    bool virtualClock() const { return virtualFrameTime_.has_value(); }
    const FrameStats& frameStats() const { return stats_; }
    const RenderTotals& renderTotals() const { return renderTotals_; }
    // The frame statistics and, once frames are drawn, what they cost the renderer on average.
    std::string DescribeFrames() const;

    // Writes frame `frame` (as Time::frameCount counts; 0 and 1 are both the first) to `file` as a PNG
    // when it is presented.
    // On the virtual clock only the last kFramesDrawnBeforePicture frames before it are drawn.
    void RequestPicture(int frame, std::filesystem::path file);
    static constexpr int kFramesDrawnBeforePicture = 8;
    bool pictureTaken() const { return pictureTaken_; }
    // Why the picture could not be written, empty otherwise.
    const std::string& pictureError() const { return pictureError_; }

private:
    bool SkipsDrawing() const;
    void Attach();
    void UpdateScreen();
    void SetFocus(bool focused);
    void HandleWindowEvent(const SDL_Event& event);
    void RequestQuit(const char* why);
    void DrawFrame();

    std::unique_ptr<SdlGlWindow> window_;
    SdlInput input_;
    RealClock clock_;
    FrameStats stats_;
    RenderTotals renderTotals_;
    std::optional<double> virtualFrameTime_;
    GlRenderer* renderer_ = nullptr;
    bool attached_ = false;
    bool pacesItself_ = true;
    bool quitRequested_ = false;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;

    std::optional<int> pictureFrame_;
    std::filesystem::path pictureFile_;
    std::vector<uint8_t> pixels_;
    bool pictureTaken_ = false;
    std::string pictureError_;
};

}  // namespace engine
