#include "engine/ui/screen_ray.h"

#include <cmath>

namespace engine {

ScreenRay CameraRay(const Mat4& worldToClip, Vec2 screenPoint, Vec2 screenSize) {
    const Vec2 ndc = screenPoint / glm::max(screenSize, Vec2(1.0f)) * 2.0f - Vec2(1.0f);
    const Mat4 clipToWorld = glm::inverse(worldToClip);
    auto unproject = [&](float depth) {
        const Vec4 p = clipToWorld * Vec4(ndc, depth, 1.0f);
        return Vec3(p) / p.w;
    };
    const Vec3 nearPoint = unproject(-1.0f);
    const Vec3 farPoint = unproject(1.0f);
    return ScreenRay{nearPoint, glm::normalize(farPoint - nearPoint), false};
}

bool LocalPointOnPlane(const Mat4& localToWorld, const ScreenRay& ray, Vec2& localPoint) {
    // The local point (a, b, 0) lies at origin + a*u + b*v; solving origin + a*u + b*v = ray.origin +
    // t*ray.direction by Cramer's rule costs a fraction of inverting the matrix.
    const Vec3 u(localToWorld[0]);
    const Vec3 v(localToWorld[1]);
    const Vec3 c3 = -ray.direction;
    const Vec3 w = ray.origin - Vec3(localToWorld[3]);
    const Vec3 vc3 = glm::cross(v, c3);
    const float det = glm::dot(u, vc3);
    if (std::fabs(det) < 1e-12f) return false;  // along the plane, or a plane squashed to nothing
    const float a = glm::dot(w, vc3) / det;
    const float b = glm::dot(u, glm::cross(w, c3)) / det;
    const float t = glm::dot(u, glm::cross(v, w)) / det;
    if (!ray.orthographic && t < 0.0f) return false;
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    localPoint = Vec2(a, b);
    return true;
}

}  // namespace engine
