#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A sphere; under a non-uniform scale the largest axis scales the radius.
class SphereCollider final : public Collider {
public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);  // ArgumentError when negative or not finite

protected:
    detail::ShapeDescription Describe() const override;

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
