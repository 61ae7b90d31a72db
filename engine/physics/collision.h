#pragma once
// What trigger and collision callbacks receive. The storage is the physics world's and is reused every
// step: copy what you need to keep (its handles stay safe to keep; they read as none once their object
// is gone).
#include <cstddef>
#include <vector>

#include "engine/core/math/types.h"
#include "engine/core/ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0.0f};         // midway between the two surfaces
    Vec3 normal{0.0f};        // from the other collider toward this one
    float separation = 0.0f;  // negative while the shapes overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;              // the other collider
    Ref<Rigidbody> rigidbody;            // its body; none for a static collider
    Ref<GameObject> gameObject;          // the body's object when there is a body, else the collider's
    Ref<Transform> transform;            // that object's transform
    Vec3 relativeVelocity{0.0f};         // the other body's velocity minus this one's, as the step began
    Vec3 impulse{0.0f};                  // what the solver applied to this side during the step
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit

    size_t contactCount() const { return contacts.size(); }
    const ContactPoint& GetContact(size_t index) const;  // IndexError when out of range
};

}  // namespace engine
