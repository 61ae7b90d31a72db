#pragma once
// PathColorKey: a colour laid over a stretch of a path. Across the stretch the key's weight rises from
// nothing at `from` to full between the centre marks and falls back to nothing at `to`; the centre marks
// are fractions of the stretch, and `interpolation` shapes the rise and the fall (it maps 0..1 of the way
// in to the weight, and is read backwards on the way out). A path blends each key over its colour in
// order.
#include "engine/core/math/color.h"
#include "engine/core/math/curve.h"

namespace engine {

struct PathColorKey {
    double from = 0.0;  // spline percents, from <= to
    double to = 1.0;
    Color color = Color::white();
    AnimationCurve interpolation = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float centerStart = 0.5f;  // 0..1 of the stretch; centerStart <= centerEnd
    float centerEnd = 0.5f;

    // 0..1; zero outside the stretch and for an empty one.
    float WeightAt(double percent) const;
    Color Apply(Color base, double percent) const { return Color::Lerp(base, color, WeightAt(percent)); }
    // The percents where the weight changes course: the ends and the centre marks.
    void Edges(double out[4]) const;
};

}  // namespace engine
