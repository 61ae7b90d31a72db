#pragma once
// Rect: an axis-aligned rectangle in some 2D space (a layout rectangle's own space, canvas units),
// with its origin at the lower-left corner. Negative sizes are allowed and mean an inverted rectangle.
#include "engine/core/math/types.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges included, so that touches on the border of a button still land on it.
    constexpr bool Contains(Vec2 p) const {
        const float x0 = width >= 0.0f ? x : x + width;
        const float x1 = width >= 0.0f ? x + width : x;
        const float y0 = height >= 0.0f ? y : y + height;
        const float y1 = height >= 0.0f ? y + height : y;
        return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }
    // The point at normalised coordinates (0,0 = lower left, 1,1 = upper right).
    constexpr Vec2 PointAt(Vec2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
