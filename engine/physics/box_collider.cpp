/*
 * Checks and stores a box's centre and size and tells the Collider base what changed: a centre
 * only moves the shape, a size needs a new one. Describe hands the stored values over unscaled.
 */
#include "engine/physics/box_collider.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"

namespace engine {

void BoxCollider::SetCenter(const Vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        throw ArgumentError("BoxCollider center must be finite");
    }
    center_ = center;
    CenterChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    // All components are checked before the assignment, so a rejected size leaves the old one in
    // force. Zero passes, which allows a flat box.
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(size[i]) || size[i] < 0.0f) {
            throw ArgumentError(fmt::format("BoxCollider size ({}, {}, {}) must be finite and at least 0",
                                            size.x, size.y, size.z));
        }
    }
    size_ = size;
    ShapeChanged();
}

detail::ShapeDescription BoxCollider::Describe() const {
    detail::ShapeDescription d;
    d.kind = detail::ShapeDescription::Kind::Box;
    d.center = center_;
    d.size = size_;
    return d;
}

}  // namespace engine
