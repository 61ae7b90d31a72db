#pragma once
// VornVector2Int: a pair of int32, for grid positions and the like.
#include <cstdint>

#include "engine/core/math/types.h"

namespace Vorn::Utility {

struct VornVector2Int {
    int32_t X = 0;
    int32_t Y = 0;

    constexpr VornVector2Int() = default;
    constexpr VornVector2Int(int32_t x, int32_t y) : X(x), Y(y) {}
    // Each component truncated toward zero; see SetFromVector2.
    explicit VornVector2Int(engine::Vec2 v) { SetFromVector2(v); }

    engine::Vec2 GetVector2() const;
    // Truncates each component toward zero. Values beyond the int32 range saturate at its ends and
    // NaN gives 0, where a plain conversion would be undefined.
    void SetFromVector2(engine::Vec2 v);
    // Sums wrap around on int32 overflow.
    void Add(const VornVector2Int& addedVector);

    friend constexpr bool operator==(const VornVector2Int&, const VornVector2Int&) = default;
};

}  // namespace Vorn::Utility
