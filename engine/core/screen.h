#pragma once
// Screen: the size of the game's screen in pixels (origin bottom-left), its density and the safe area
// that notches and rounded corners leave free. Platforms set it; headless runs use a configured size.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/math/types.h"

namespace engine {

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The part of `area` that lies on a screen of that size; nullopt when nothing of it does (or it is not a
// rectangle of finite numbers).
inline std::optional<ScreenRect> FitToScreen(const ScreenRect& area, int width, int height) {
    if (!(std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
          std::isfinite(area.height))) {
        return std::nullopt;
    }
    // In double: the far edges of areas given in 32-bit pixels stay exact.
    const double w = width > 0 ? width : 1;
    const double h = height > 0 ? height : 1;
    const double left = std::clamp<double>(area.x, 0.0, w);
    const double bottom = std::clamp<double>(area.y, 0.0, h);
    const double right = std::clamp<double>(double(area.x) + double(area.width), 0.0, w);
    const double top = std::clamp<double>(double(area.y) + double(area.height), 0.0, h);
    if (right <= left || top <= bottom) return std::nullopt;
    return ScreenRect{float(left), float(bottom), float(right - left), float(top - bottom)};
}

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
    // The whole screen unless a platform (or --safe-area) says otherwise. The area set is kept as it was
    // given and fitted to the screen each time it is read, so it follows the screen's size: the part of
    // it on the screen, or the whole screen when nothing of it is on the screen.
    static ScreenRect safeArea() {
        const ScreenRect whole{0, 0, float(state_.width), float(state_.height)};
        if (!state_.hasSafeArea) return whole;
        return FitToScreen(state_.safeArea, state_.width, state_.height).value_or(whole);
    }
    // The area as it was set, before it is fitted to the screen; nullopt when none was set.
    static std::optional<ScreenRect> requestedSafeArea() {
        if (!state_.hasSafeArea) return std::nullopt;
        return state_.safeArea;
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
