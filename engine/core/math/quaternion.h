#pragma once
// Rotation helpers over glm::quat (w first in its constructor). Angles are degrees. A positive turn
// about an axis follows the engine frame: Euler(0, 90, 0) turns forward (+Z) to right (+X),
// Euler(90, 0, 0) turns forward to down, Euler(0, 0, 90) turns right to up. Rotate a vector with
// glm's `q * v`; `a * b` applies b first, then a.
#include "engine/core/math/mathf.h"
#include "engine/core/math/types.h"
#include "engine/core/math/vector.h"

namespace engine::Quaternion {

constexpr Quat identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

inline float Dot(Quat a, Quat b) { return glm::dot(a, b); }
// The inverse rotation (for unit quaternions the conjugate).
inline Quat Inverse(Quat q) { return glm::inverse(q); }
// Unit length, or identity for a (near) zero quaternion.
Quat Normalize(Quat q);

// Rotation of `degrees` about `axis` (need not be unit length); identity for a zero axis.
Quat AngleAxis(float degrees, Vec3 axis);
// The angle is in [0, 180] with the axis chosen to match (a 270° turn reads as 90° about the
// opposite axis). Identity gives angle 0 and axis (1, 0, 0).
void ToAngleAxis(Quat q, float& degrees, Vec3& axis);

// Rotates z degrees about Z, then x about X, then y about Y (q = qy * qx * qz).
Quat Euler(float x, float y, float z);
inline Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// The angles, each in [0, 360), that Euler turns back into the same rotation; x is in [0, 90] or
// [270, 360). Looking exactly straight up or down (x = 90 or 270) z is 0 and the whole turn is in y.
Vec3 EulerAngles(Quat q);

// The rotation whose forward (+Z) is `forward` and whose up lies in the plane of forward and `up`.
// A zero forward gives identity; an up parallel to forward (or zero) still yields a rotation that
// faces `forward`, with the least turn from the world frame.
Quat LookRotation(Vec3 forward, Vec3 up = Vector3::up());
// The least rotation that turns direction `from` onto `to`; identity when either is zero.
Quat FromToRotation(Vec3 from, Vec3 to);

// Angle in degrees [0, 180] between two rotations.
float Angle(Quat a, Quat b);

// Normalised linear blend along the shorter arc (b is negated when the dot product is negative).
Quat LerpUnclamped(Quat a, Quat b, float t);
inline Quat Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
// Constant angular speed along the shorter arc; unclamped t extrapolates.
Quat SlerpUnclamped(Quat a, Quat b, float t);
inline Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
// Turns from toward to by at most maxDegrees, never past it. A negative step turns away, up to the
// opposite rotation.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace engine::Quaternion
