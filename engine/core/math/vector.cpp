/*
 * Interpolates between 3D vectors by turning one direction toward the other while blending
 * lengths; Slerp takes its turning axis from the cross product, or from AnyPerpendicular when the
 * directions are opposite.
 */
#include "engine/core/math/vector.h"

#include <glm/gtc/quaternion.hpp>

namespace engine::Vector3 {

// A zero v yields zero. For (0, 0, 1) the x axis is picked and the result is (0, 1, 0).
Vec3 AnyPerpendicular(Vec3 v) {
    // Crossing with the world axis least aligned with v keeps the result well conditioned.
    const Vec3 a = glm::abs(v);
    const Vec3 axis = (a.x <= a.y && a.x <= a.z) ? right() : (a.y <= a.z ? up() : forward());
    return Normalize(Cross(v, axis));
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    t = Mathf::Clamp01(t);
    const float lengthA = Magnitude(a);
    const float lengthB = Magnitude(b);
    if (lengthA <= kNormalizeMinLength || lengthB <= kNormalizeMinLength) return LerpUnclamped(a, b, t);
    const Vec3 dirA = a / lengthA;
    const Vec3 dirB = b / lengthB;
    const Vec3 cross = Cross(dirA, dirB);
    const float sinAngle = Magnitude(cross);
    const float cosAngle = Dot(dirA, dirB);
    Vec3 axis;
    if (sinAngle > 1e-6f) {
        axis = cross / sinAngle;
    } else if (cosAngle > 0.0f) {
        return LerpUnclamped(a, b, t);
    } else {
        axis = AnyPerpendicular(dirA);
    }
    // In radians, as glm::angleAxis expects; opposite directions give about pi, so t = 0.5 turns a
    // quarter circle.
    const float angle = std::atan2(sinAngle, cosAngle) * t;
    const Vec3 dir = glm::angleAxis(angle, axis) * dirA;
    return dir * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

}  // namespace engine::Vector3
