#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A box of `size` centred on `center`, both in the object's local space.
class BoxCollider final : public Collider {
public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);  // ArgumentError for a negative or non-finite component

protected:
    detail::ShapeDescription Describe() const override;

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

}  // namespace engine
