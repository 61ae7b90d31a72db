#pragma once
// Screen: the size of the game's screen in pixels (origin bottom-left), its density and the safe area
// that notches and rounded corners leave free. Platforms set it; headless runs use a configured size.
#include "engine/core/math/types.h"

namespace engine {

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

namespace detail {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
    bool hasSafeArea = false;
    ScreenRect safeArea;
};
}  // namespace detail

class Screen {
public:
    static int width() { return state_.width; }
    static int height() { return state_.height; }
    // Dots per inch; 160 is one density-independent pixel per pixel.
    static float dpi() { return state_.dpi; }
    // The whole screen unless a platform (or --safe-area) says otherwise.
    static ScreenRect safeArea() {
        return state_.hasSafeArea ? state_.safeArea
                                  : ScreenRect{0, 0, float(state_.width), float(state_.height)};
    }

    static void SetSize(int width, int height) {
        state_.width = width > 0 ? width : 1;
        state_.height = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { state_.dpi = dpi > 0.0f ? dpi : 160.0f; }
    static void SetSafeArea(const ScreenRect& area) {
        state_.safeArea = area;
        state_.hasSafeArea = true;
    }
    static void ClearSafeArea() { state_.hasSafeArea = false; }

private:
    static inline detail::ScreenState state_{};
};

}  // namespace engine
