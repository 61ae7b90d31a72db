#pragma once
// SplineSample: one point of a spline with its frame, as evaluation and projection hand it out. A plain
// value that callers keep and reuse (a car keeps one and projects into it every physics step).
#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/types.h"

namespace engine {

struct SplineSample {
    Vec3 position{0.0f};
    // Unit vectors in world space. forward is the tangent in the direction of growing percent; up is
    // perpendicular to it; right = cross(up, forward), so with +Y up and +Z forward it is +X.
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    float size = 1.0f;
    Color color = Color::white();
    // Share of the spline's length from its start to this point, 0..1.
    double percent = 0.0;

    // The rotation whose forward and up are the sample's.
    Quat rotation() const { return Quaternion::LookRotation(forward, up); }
};

}  // namespace engine
