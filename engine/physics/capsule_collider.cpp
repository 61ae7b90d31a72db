/*
 * Checks and stores a capsule's settings, and tells the Collider base whether only the offset
 * moved (centre) or the shape must be rebuilt (radius, height, direction). Each setter throws
 * before it assigns, so a rejected value changes nothing.
 */
#include "engine/physics/capsule_collider.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        throw ArgumentError("CapsuleCollider center must be finite");
    }
    center_ = center;
    CenterChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        throw ArgumentError(fmt::format("CapsuleCollider radius {} must be finite and at least 0", radius));
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // The height is not compared with the radius: with radius 0.5, a height of 0.8 is stored as
    // given although the caps alone span 1.0. This lets the two be set in either order.
    if (!std::isfinite(height) || height < 0.0f) {
        throw ArgumentError(fmt::format("CapsuleCollider height {} must be finite and at least 0", height));
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        throw ArgumentError(
            fmt::format("CapsuleCollider direction {} is not an axis (0 = X, 1 = Y, 2 = Z)", axis));
    }
    direction_ = axis;
    ShapeChanged();
}

detail::ShapeDescription CapsuleCollider::Describe() const {
    detail::ShapeDescription d;
    d.kind = detail::ShapeDescription::Kind::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    d.direction = direction_;
    return d;
}

}  // namespace engine
