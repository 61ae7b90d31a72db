#pragma once
// The simulation side of a Rigidbody: its Bullet body and compound shape, its settings, and what the
// world needs to keep body and Transform in step.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/math/types.h"
#include "engine/physics/internal/object_tag.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

class ColliderCore;
class WorldCore;

class BodyCore {
public:
    explicit BodyCore(Rigidbody& owner);
    ~BodyCore();
    BodyCore(const BodyCore&) = delete;
    BodyCore& operator=(const BodyCore&) = delete;

    Rigidbody& owner;
    WorldCore* world = nullptr;  // set from OnEnable to OnDisable
    bool pending = false;        // waits for the world to build it
    bool inWorld = false;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    std::vector<ColliderCore*> solid;     // compound child i is solid[i]
    std::vector<ColliderCore*> attached;  // triggers and meshes that follow the body as their own objects

    // Settings.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool kinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool explicitCenter = false;
    Vec3 center{0.0f};       // centre of mass in the object's axes; the body frame sits there
    Vec3 unitInertia{0.1f};  // inertia per unit of mass, from the colliders
    Vec3 inertia{0.1f};

    // The Transform pose last seen or written; a different pose means code moved the object.
    Vec3 writtenPosition{0.0f};
    Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A kinematic move asked for the next step.
    bool movePosition = false;
    bool moveRotation = false;
    Vec3 targetPosition{0.0f};
    Quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool movedThisStep = false;
    bool teleported = false;  // objects that follow the body jump with it instead of sweeping
    bool boundsMoved = false;  // its broadphase box waits for the next query or step
    Vec3 stepStartVelocity{0.0f};

    // Makes pending work final (so that reads and forces see the built body); true when in the world.
    bool Ready() const;

    Vec3 ObjectPosition() const;
    Quat ObjectRotation() const;
    // Puts the body at the object pose at once, keeping its velocity.
    void Teleport(const Vec3& position, const Quat& rotation);
    // Records the Transform's pose as the one the body knows.
    void RememberTransform();

    void ApplyMassProperties();
    void ApplyFactors();
    void ApplyGravity(const btVector3& gravity);
    void ApplyDamping(float step);
    void ApplyKinematicFlags();
    // The world-space inertia tensor applied to `v` (torque for a wanted angular acceleration).
    btVector3 WorldInertiaTimes(const btVector3& v) const;

private:
    float dampingStep_ = -1.0f;
    float dampingDrag_ = -1.0f;
    float dampingAngular_ = -1.0f;
};

}  // namespace engine::detail
