#pragma once
// SplineCurve: the cubic curve through control points, as a function of the parameter u in
// [0, segmentCount()]; segment j runs from u = j to u = j + 1. Both kinds weigh four neighbouring
// points with weights that sum to one, so the curve through transformed points is the transformed
// curve: the spline computer evaluates in world space from control points taken to world space.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"

namespace engine {

enum class SplineType {
    CatmullRom,  // passes through every control point
    BSpline,     // smoother, passes near the points (through the ends of an open spline)
};

class SplineCurve {
public:
    SplineType type = SplineType::CatmullRom;
    bool closed = false;
    // One entry per control point, all three the same length.
    std::vector<Vec3> positions;
    std::vector<float> sizes;
    std::vector<Color> colors;

    // Call after changing the fields above, before evaluating.
    void Prepare();

    int pointCount() const { return static_cast<int>(positions.size()); }
    // Open: one fewer than the points; closed: as many as the points (the last joins the first).
    // Zero below two points.
    int segmentCount() const;

    // u is clamped to [0, segmentCount()] on an open curve and wraps on a closed one. An open curve
    // starts exactly at its first point and ends exactly at its last, whatever its type.
    Vec3 Position(double u) const {
        if (!closed) {
            if (u <= 0.0) return positions.front();
            if (u >= static_cast<double>(cubics_.size())) return positions.back();
        }
        const Span span = Locate(u);
        const Cubic& c = cubics_[static_cast<size_t>(span.segment)];
        return ((c.c3 * span.t + c.c2) * span.t + c.c1) * span.t + c.c0;
    }
    // dPosition/du; may be zero where control points coincide.
    Vec3 Derivative(double u) const {
        const Span span = Locate(u);
        const Cubic& c = cubics_[static_cast<size_t>(span.segment)];
        return (c.c3 * (3.0f * span.t) + c.c2 * 2.0f) * span.t + c.c1;
    }
    // Size and colour: linear between the two points of the segment for Catmull-Rom (its cubic weights
    // would overshoot), the same weights as the position for a B-spline.
    void Attributes(double u, float& size, Color& color) const;

private:
    // Position on segment j is ((c3 t + c2) t + c1) t + c0: evaluation is the hot path of projection.
    struct Cubic {
        Vec3 c0, c1, c2, c3;
    };
    struct Span {
        int segment = 0;
        float t = 0.0f;
    };
    Span Locate(double u) const {
        const int segments = static_cast<int>(cubics_.size());
        if (closed) {
            u -= std::floor(u / segments) * segments;
        } else {
            u = std::clamp(u, 0.0, static_cast<double>(segments));
        }
        const int segment = std::min(static_cast<int>(u), segments - 1);
        return {segment, static_cast<float>(std::clamp(u - segment, 0.0, 1.0))};
    }
    // The four points a segment weighs; the ends of an open curve are mirrored past its first and last
    // points, which makes both kinds leave and reach them.
    template <class T>
    void Gather(const std::vector<T>& values, int segment, T out[4]) const;

    std::vector<Cubic> cubics_;
};

}  // namespace engine
