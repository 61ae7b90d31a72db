/*
 * Maps a value linearly between ranges: Remap(5, 0, 10, 100, 200) has t = 0.5 and gives 150.
 */
#include "game/utility/vorn_mathf.h"

#include "engine/core/math/mathf.h"

namespace Vorn::Utility {

float VornMathf::Remap(float currentValue, float x1, float y1, float x2, float y2) {
    const float t = x1 == y1 ? 0.0f : engine::Mathf::Clamp01((currentValue - x1) / (y1 - x1));
    return x2 + (y2 - x2) * t;
}

}  // namespace Vorn::Utility
