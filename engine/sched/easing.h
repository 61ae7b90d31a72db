#pragma once
// The standard easing curves. Every curve maps 0 to 0 and 1 to 1; back and elastic curves leave the
// 0..1 range in between.
#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The overshoot of the back curves and the amplitude of the elastic ones.
inline constexpr float kDefaultOvershoot = 1.70158f;
// 0 picks the usual period of the elastic curves (0.3, or 0.45 for in-out).
inline constexpr float kDefaultPeriod = 0.0f;

// The curve's value at t; t is clamped to 0..1.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
               float period = kDefaultPeriod);

// "OutQuad" and so on.
std::string_view EaseName(Ease ease);

}  // namespace engine
