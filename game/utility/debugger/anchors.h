#pragma once
// The nine points of a parent rectangle that a diagnostic element can be pinned to.
#include <cstdint>

#include "engine/core/math/types.h"

enum class Anchors : int32_t {
    TopLeft = 0,
    TopMid = 1,
    TopRight = 2,
    MidLeft = 3,
    Middle = 4,
    MidRight = 5,
    BottomLeft = 6,
    BottomMid = 7,
    BottomRight = 8,
};

// Anchor minimum, maximum and pivot; for an `Anchors` value all three are the same point.
struct Anchor {
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};
    engine::Vec2 pivot{0.0f};

    friend bool operator==(const Anchor&, const Anchor&) = default;
};

// The point in the parent's normalised space (x 0 left .. 1 right, y 0 bottom .. 1 top); a value
// outside the enumeration stands for the lower-left corner.
constexpr engine::Vec2 AnchorPoint(Anchors anchor) {
    const auto value = static_cast<int32_t>(anchor);
    if (value < 0 || value > 8) return engine::Vec2(0.0f);
    constexpr float kX[3] = {0.0f, 0.5f, 1.0f};
    constexpr float kY[3] = {1.0f, 0.5f, 0.0f};
    return engine::Vec2(kX[value % 3], kY[value / 3]);
}
