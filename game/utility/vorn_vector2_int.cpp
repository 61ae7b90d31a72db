/*
 * Converts an integer pair to and from a float vector and adds pairs, with a defined result for
 * NaN, out-of-range and overflowing input.
 */
#include "game/utility/vorn_vector2_int.h"

#include <cmath>
#include <limits>

namespace Vorn::Utility {

namespace {
int32_t Truncate(float value) {
    using Limits = std::numeric_limits<int32_t>;
    // Tested first, since NaN fails both comparisons below and would reach the cast.
    if (std::isnan(value)) return 0;
    // 2^31 is exactly representable as a float; every float below it converts without overflow.
    if (value >= 2147483648.0f) return Limits::max();
    if (value <= -2147483648.0f) return Limits::min();
    return static_cast<int32_t>(value);
}

// Unsigned sums wrap where signed overflow is undefined: 2147483647 + 1 gives -2147483648.
int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}  // namespace

engine::Vec2 VornVector2Int::GetVector2() const { return {static_cast<float>(X), static_cast<float>(Y)}; }

void VornVector2Int::SetFromVector2(engine::Vec2 v) {
    X = Truncate(v.x);
    Y = Truncate(v.y);
}

void VornVector2Int::Add(const VornVector2Int& addedVector) {
    X = WrappingAdd(X, addedVector.X);
    Y = WrappingAdd(Y, addedVector.Y);
}

}  // namespace Vorn::Utility
