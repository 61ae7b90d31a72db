#pragma once
// Collider: the shape of an object for physics. Colliders on a Rigidbody's object or on any object below
// it (down to the next Rigidbody) make up that body; a collider with no Rigidbody above it is static.
// A collider joins the physics world while it is active and enabled, and leaves it when disabled or
// destroyed; shapes take the transform's lossy scale when they join.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math/types.h"
#include "engine/physics/bounds.h"

namespace engine {

struct Mesh;
class Rigidbody;

namespace detail {
class ColliderCore;
class WorldCore;

// What a collider kind tells the world about its shape, in the collider object's local space (unscaled).
struct ShapeDescription {
    enum class Kind { Box, Sphere, Capsule, Mesh, ConvexMesh };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};      // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int direction = 1;    // capsule axis: 0 = X, 1 = Y, 2 = Z
    const Mesh* mesh = nullptr;
};
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // A trigger reports OnTriggerEnter/Exit and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // The nearest active Rigidbody at or above this object, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape; at the object's position with no size while the collider
    // is not in the physics world.
    Bounds bounds() const;

    // The simulation side, for the physics world only.
    detail::ColliderCore& core() const { return *core_; }

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    bool WantsEnabled() const override { return enabled_; }

    virtual detail::ShapeDescription Describe() const = 0;
    // Subclasses call these from their setters: a new shape is built, or only the shape's offset moves.
    void ShapeChanged();
    void CenterChanged();

private:
    friend class detail::ColliderCore;

    std::unique_ptr<detail::ColliderCore> core_;
    bool enabled_ = true;
    bool isTrigger_ = false;
};

}  // namespace engine
