/*
 * Checks and stores a sphere's centre and radius and describes them to the collider base class. A
 * new centre and a new radius are reported through different notifications, each sent after the
 * value is stored.
 */
#include "engine/physics/sphere_collider.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"

namespace engine {

void SphereCollider::SetCenter(const Vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        throw ArgumentError("SphereCollider center must be finite");
    }
    center_ = center;
    CenterChanged();
}

void SphereCollider::SetRadius(float radius) {
    // Zero is allowed; NaN needs the isfinite test because it is not less than 0.
    if (!std::isfinite(radius) || radius < 0.0f) {
        throw ArgumentError(fmt::format("SphereCollider radius {} must be finite and at least 0", radius));
    }
    radius_ = radius;
    ShapeChanged();
}

detail::ShapeDescription SphereCollider::Describe() const {
    detail::ShapeDescription d;
    d.kind = detail::ShapeDescription::Kind::Sphere;
    d.center = center_;
    d.radius = radius_;
    return d;
}

}  // namespace engine
