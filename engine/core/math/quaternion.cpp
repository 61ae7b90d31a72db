#include "engine/core/math/quaternion.h"

#include <cmath>

namespace engine::Quaternion {

namespace {

// Below this squared length a quaternion or axis carries no direction worth keeping.
constexpr float kTinySqrLength = 1e-12f;

double WrapDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    return r;
}

float ToWrappedFloat(double degrees) {
    float r = static_cast<float>(WrapDegrees(degrees));
    // A value a hair below 360 rounds up to it in float, and -0 must read as 0.
    if (r >= 360.0f || r == 0.0f) r = 0.0f;
    return r;
}

}  // namespace

Quat Normalize(Quat q) {
    const float sqrLength = glm::dot(q, q);
    if (sqrLength < kTinySqrLength) return identity();
    return q * (1.0f / std::sqrt(sqrLength));
}

Quat AngleAxis(float degrees, Vec3 axis) {
    const float sqrLength = Vector3::SqrMagnitude(axis);
    if (sqrLength < kTinySqrLength) return identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const Vec3 v = axis * (std::sin(half) / std::sqrt(sqrLength));
    return Quat(std::cos(half), v.x, v.y, v.z);
}

void ToAngleAxis(Quat q, float& degrees, Vec3& axis) {
    q = Normalize(q);
    if (q.w < 0.0f) q = -q;
    const Vec3 v(q.x, q.y, q.z);
    const float sinHalf = Vector3::Magnitude(v);
    degrees = 2.0f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    if (sinHalf < 1e-7f) {
        degrees = 0.0f;
        axis = Vector3::right();
    } else {
        axis = v / sinHalf;
    }
}

Quat Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quat qx(std::cos(hx), std::sin(hx), 0.0f, 0.0f);
    const Quat qy(std::cos(hy), 0.0f, std::sin(hy), 0.0f);
    const Quat qz(std::cos(hz), 0.0f, 0.0f, std::sin(hz));
    return qy * qx * qz;
}

Vec3 EulerAngles(Quat q) {
    // Work in double on the rotation matrix of qy * qx * qz:
    //   m12 = -sin x, (m02, m22) = cos x (sin y, cos y), (m10, m11) = cos x (sin z, cos z).
    double w = q.w, x = q.x, y = q.y, z = q.z;
    const double length = std::sqrt(w * w + x * x + y * y + z * z);
    if (length < 1e-12) return Vector3::zero();
    w /= length;
    x /= length;
    y /= length;
    z /= length;
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double cosX = std::hypot(m02, m22);
    const double angleX = std::atan2(-m12, cosX);
    double angleY;
    double angleZ;
    // In double the split between y and z stays exact for the given quaternion until cos x all but
    // vanishes; only then are they one turn about the vertical, kept in y.
    if (cosX > 1e-9) {
        angleY = std::atan2(m02, m22);
        angleZ = std::atan2(m10, m11);
    } else {
        angleY = std::atan2(-m20, m00);
        angleZ = 0.0;
    }
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return Vec3(ToWrappedFloat(angleX * toDegrees), ToWrappedFloat(angleY * toDegrees),
                ToWrappedFloat(angleZ * toDegrees));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    const float lengthFrom = Vector3::Magnitude(from);
    const float lengthTo = Vector3::Magnitude(to);
    if (lengthFrom < 1e-6f || lengthTo < 1e-6f) return identity();
    const Vec3 a = from / lengthFrom;
    const Vec3 b = to / lengthTo;
    const float cosAngle = Vector3::Dot(a, b);
    if (cosAngle < -1.0f + 1e-6f) {
        const Vec3 axis = Vector3::AnyPerpendicular(a);
        return Quat(0.0f, axis.x, axis.y, axis.z);
    }
    // The half-way quaternion (1 + cos, a × b), normalised, without any trigonometry.
    const Vec3 c = Vector3::Cross(a, b);
    return Normalize(Quat(1.0f + cosAngle, c.x, c.y, c.z));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float sqrForward = Vector3::SqrMagnitude(forward);
    if (sqrForward < kTinySqrLength) return identity();
    const Vec3 f = forward / std::sqrt(sqrForward);
    const Vec3 rightUnnormalised = Vector3::Cross(up, f);
    const float sqrRight = Vector3::SqrMagnitude(rightUnnormalised);
    // sin(angle between up and forward) below 1e-5, or no up at all: no usable right vector.
    if (sqrRight <= 1e-10f * Vector3::SqrMagnitude(up)) {
        return FromToRotation(Vector3::forward(), f);
    }
    const Vec3 r = rightUnnormalised / std::sqrt(sqrRight);
    const Vec3 u = Vector3::Cross(f, r);
    // Columns are where local right, up and forward go.
    const Mat3 basis(r, u, f);
    return Normalize(glm::quat_cast(basis));
}

float Angle(Quat a, Quat b) {
    // The relative rotation's half angle from atan2 stays precise for small angles, unlike acos.
    const Quat d = glm::conjugate(a) * b;
    const float sinHalf = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(sinHalf, Mathf::Abs(d.w)) * Mathf::Rad2Deg;
}

Quat LerpUnclamped(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return Normalize(a * (1.0f - t) + b * t);
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    // a times a power of the relative rotation: the angle comes from atan2, so small arcs and
    // extrapolation far outside [0, 1] stay accurate where the sin-weight formula breaks down.
    Quat d = glm::conjugate(a) * b;
    if (d.w < 0.0f) d = -d;
    const float sinHalf = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (sinHalf < 1e-7f) return Normalize(a);
    const float half = std::atan2(sinHalf, d.w) * t;
    const float k = std::sin(half) / sinHalf;
    return Normalize(a * Quat(std::cos(half), d.x * k, d.y * k, d.z * k));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    if (maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, Mathf::Max(maxDegrees / angle, 1.0f - 180.0f / angle));
}

}  // namespace engine::Quaternion
