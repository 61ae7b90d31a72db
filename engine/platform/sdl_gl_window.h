#pragma once
// SdlGlWindow: an SDL2 window with its OpenGL context: 3.3 core where the system offers it, else
// OpenGL ES 3.0; double-buffered with a depth buffer, and 4x multisampling when the driver has it.
// Owns SDL's video, events and game-controller subsystems for as long as it lives.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top down
};

struct WindowSettings {
    std::string title = "Vellox";
    // Unset: portrait 9:16, as tall as 85% of the display's usable height allows (540x960 when the
    // display's size is unknown). One side alone keeps 9:16 for the other.
    std::optional<int> width;
    std::optional<int> height;
    bool fullscreen = false;
    std::optional<WindowIcon> icon;
    // Whether the window has a depth buffer on a rasteriser on the CPU. The game's renderer draws the
    // scene into a target of its own there (with its own depth), so the window's would be megabytes
    // cleared and never read; code that draws depth-tested straight into the window keeps it.
    bool depthOnCpuRasteriser = true;
};

class SdlGlWindow {
public:
    // InvalidOperationError saying why when no window or no context opens.
    explicit SdlGlWindow(const WindowSettings& settings);
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    uint32_t windowId() const;
    // SDL's video driver ("x11", "wayland", "offscreen", ...).
    const std::string& videoDriver() const { return videoDriver_; }
    // "OpenGL 3.3 core" or "OpenGL ES 3.0", with ", 4x MSAA" when multisampled.
    const std::string& contextDescription() const { return context_; }
    bool multisampled() const { return samples_ > 0; }
    bool hasDepth() const { return depth_; }
    // True when the driver accepted a swap interval of 1 (it may still not wait: see the platform).
    bool vsyncAccepted() const { return vsync_; }
    // The display's refresh rate in Hz, 0 when unknown.
    int refreshRate() const;

    // The size in SDL's window units and in drawable pixels (larger on high-DPI displays).
    void WindowSize(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;
    // Drawable pixels per window unit.
    float PixelRatio() const;
    // Dots per inch of the drawable; from the display when it says, else 96 per window unit.
    float Dpi() const;

    void Swap();

    // The size a window without --width/--height gets, for a display of `usableHeight` units (<= 0 when
    // unknown); never wider than `usableWidth` when that is known.
    static void DefaultSize(int usableWidth, int usableHeight, int& width, int& height);
    // Fills in the side that was not given.
    static void ResolveSize(const WindowSettings& settings, int usableWidth, int usableHeight, int& width,
                            int& height);

private:
    bool TryOpen(int width, int height, uint32_t flags, bool es, bool msaa, bool depth, std::string& why);
    // Replaces the plain window and context with ones for a GPU (multisampled, with depth), or keeps
    // the plain ones when none open.
    void ReopenForGpu(int width, int height, uint32_t flags);

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::string videoDriver_;
    std::string context_;
    int samples_ = 0;
    bool depth_ = true;
    bool vsync_ = false;
};

}  // namespace engine
