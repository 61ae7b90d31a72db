#pragma once
// Vector helpers over the GLM vector types. Angles are degrees; directions follow the engine frame
// (+X right, +Y up, +Z forward). Nothing here allocates.
#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/math/types.h"

namespace engine {

namespace detail {

// The shared bodies of the Vector2 and Vector3 versions.
template <class V>
V MoveTowards(V current, V target, float maxDistanceDelta) {
    const V delta = target - current;
    const float sqrDistance = glm::dot(delta, delta);
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
V ClampMagnitude(V v, float maxLength) {
    maxLength = Mathf::Max(0.0f, maxLength);
    const float sqrLength = glm::dot(v, v);
    if (sqrLength <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

template <class V>
V SmoothDamp(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = Mathf::SpringDecay(omega * deltaTime);
    const V change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const V reachable = current - change;
    const V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    V output = reachable + (change + temp) * decay;
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = V(0.0f);
    }
    return output;
}

}  // namespace detail

namespace Vector2 {

constexpr Vec2 zero() { return {0.0f, 0.0f}; }
constexpr Vec2 one() { return {1.0f, 1.0f}; }
constexpr Vec2 up() { return {0.0f, 1.0f}; }
constexpr Vec2 down() { return {0.0f, -1.0f}; }
constexpr Vec2 right() { return {1.0f, 0.0f}; }
constexpr Vec2 left() { return {-1.0f, 0.0f}; }

// Below this length a vector has no usable direction.
inline constexpr float kNormalizeMinLength = 1e-5f;

constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// The z of the 3D cross product: positive when b lies counter-clockwise of a (from +X toward +Y).
constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
constexpr float SqrMagnitude(Vec2 v) { return Dot(v, v); }
inline float Magnitude(Vec2 v) { return std::sqrt(SqrMagnitude(v)); }
inline float Distance(Vec2 a, Vec2 b) { return Magnitude(b - a); }
inline Vec2 Normalize(Vec2 v) {
    const float length = Magnitude(v);
    return length > kNormalizeMinLength ? v / length : zero();
}
constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vec2 Min(Vec2 a, Vec2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
constexpr Vec2 Max(Vec2 a, Vec2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return {Mathf::LerpUnclamped(a.x, b.x, t), Mathf::LerpUnclamped(a.y, b.y, t)};
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

inline Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

// Unsigned angle in [0, 180]; 0 when either vector is zero.
inline float Angle(Vec2 from, Vec2 to) {
    if (SqrMagnitude(from) == 0.0f || SqrMagnitude(to) == 0.0f) return 0.0f;
    return std::atan2(Mathf::Abs(Cross(from, to)), Dot(from, to)) * Mathf::Rad2Deg;
}
// Positive from +X toward +Y.
inline float SignedAngle(Vec2 from, Vec2 to) { return Angle(from, to) * Mathf::Sign(Cross(from, to)); }

inline Vec2 Reflect(Vec2 direction, Vec2 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

inline Vec2 ClampMagnitude(Vec2 v, float maxLength) { return detail::ClampMagnitude(v, maxLength); }

// Turns the direction and blends the length; t is clamped.
inline Vec2 Slerp(Vec2 a, Vec2 b, float t) {
    t = Mathf::Clamp01(t);
    const float lengthA = Magnitude(a);
    const float lengthB = Magnitude(b);
    if (lengthA <= kNormalizeMinLength || lengthB <= kNormalizeMinLength) return LerpUnclamped(a, b, t);
    const float turn = SignedAngle(a, b) * Mathf::Deg2Rad * t;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    const Vec2 dir = a / lengthA;
    return Vec2(dir.x * c - dir.y * s, dir.x * s + dir.y * c) * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

inline Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed,
                       float deltaTime) {
    return detail::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace Vector2

namespace Vector3 {

constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
constexpr Vec3 down() { return {0.0f, -1.0f, 0.0f}; }
constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
constexpr Vec3 back() { return {0.0f, 0.0f, -1.0f}; }
constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
constexpr Vec3 left() { return {-1.0f, 0.0f, 0.0f}; }

inline constexpr float kNormalizeMinLength = 1e-5f;

constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The plain component formula: with +X right, +Y up, +Z forward, Cross(up, forward) is right.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr float SqrMagnitude(Vec3 v) { return Dot(v, v); }
inline float Magnitude(Vec3 v) { return std::sqrt(SqrMagnitude(v)); }
inline float Distance(Vec3 a, Vec3 b) { return Magnitude(b - a); }
inline Vec3 Normalize(Vec3 v) {
    const float length = Magnitude(v);
    return length > kNormalizeMinLength ? v / length : zero();
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3 Min(Vec3 a, Vec3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
constexpr Vec3 Max(Vec3 a, Vec3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {Mathf::LerpUnclamped(a.x, b.x, t), Mathf::LerpUnclamped(a.y, b.y, t),
            Mathf::LerpUnclamped(a.z, b.z, t)};
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

// Unsigned angle in [0, 180]; 0 when either vector is zero. atan2 keeps small angles exact where
// acos of the dot product would round them away.
inline float Angle(Vec3 from, Vec3 to) {
    if (SqrMagnitude(from) == 0.0f || SqrMagnitude(to) == 0.0f) return 0.0f;
    return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * Mathf::Rad2Deg;
}
// Positive when turning from `from` to `to` is a positive turn about `axis` (forward to right about
// up is +90).
inline float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

inline Vec3 Project(Vec3 v, Vec3 onNormal) {
    const float sqrLength = SqrMagnitude(onNormal);
    if (sqrLength < 1e-15f) return zero();
    return onNormal * (Dot(v, onNormal) / sqrLength);
}
inline Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
// `normal` is expected to be unit length.
inline Vec3 Reflect(Vec3 direction, Vec3 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

inline Vec3 ClampMagnitude(Vec3 v, float maxLength) { return detail::ClampMagnitude(v, maxLength); }

// Turns the direction of a toward b and blends the length; t is clamped. Opposite vectors turn
// about an arbitrary perpendicular axis.
Vec3 Slerp(Vec3 a, Vec3 b, float t);

inline Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                       float deltaTime) {
    return detail::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

// Any unit vector perpendicular to v (v need not be unit length, but must not be zero).
Vec3 AnyPerpendicular(Vec3 v);

}  // namespace Vector3

}  // namespace engine
