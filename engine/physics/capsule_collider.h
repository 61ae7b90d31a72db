#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A capsule along a local axis. `height` is end to end, caps included; a height below twice the radius
// gives a sphere. The centre may move every step: the body keeps its shape and only the offset changes.
class CapsuleCollider final : public Collider {
public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);  // ArgumentError when negative or not finite
    float height() const { return height_; }
    void SetHeight(float height);  // ArgumentError when negative or not finite
    int direction() const { return direction_; }
    void SetDirection(int axis);  // 0 = X, 1 = Y, 2 = Z; ArgumentError otherwise

protected:
    detail::ShapeDescription Describe() const override;

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
