/*
 * Keeps one Bullet body in line with the settings of its Rigidbody. The fields hold the wanted
 * values, and the Apply methods carry them into Bullet, so a changed field has no effect there
 * until its method runs. Bullet's frame sits at the centre of mass while the Transform sits at the
 * object's origin; ObjectPosition and Teleport convert between the two.
 */
#include "engine/physics/internal/body_core.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/internal/bullet_allocations.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_core.h"

namespace engine::detail {
namespace {

// Bullet damps as v *= (1 - d)^dt; this d gives v *= 1 / (1 + drag * dt) at the step in use.
btScalar BulletDamping(float drag, float step) {
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    // With drag 1 and a step of 0.02, keep is 1 / 1.02 = 0.980 and the result about 0.628;
    // Bullet's (1 - 0.628)^0.02 gives 0.980 back.
    double keep = 1.0 / (1.0 + double(drag) * double(step));
    return btScalar(1.0 - std::pow(keep, 1.0 / double(step)));
}

}  // namespace

BodyCore::BodyCore(Rigidbody& owner) : owner(owner) {
    InstallAllocationCounter();
    compound = std::make_unique<btCompoundShape>(true, 4);
    // The null motion state means Bullet writes no pose back by itself. The body holds a plain
    // pointer to the compound, which is declared before it and therefore destroyed after it.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), ToBt(inertia));
    body = std::make_unique<btRigidBody>(info);
    // Bodies never sleep (teleports and moves must always take effect) and spin without gyroscopic
    // forces, as game physics usually does.
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setFlags(0);
    tag.body = this;
    body->setUserPointer(&tag);
    ApplyFactors();
}

BodyCore::~BodyCore() {
    // Runs before the members are destroyed, while the Bullet body still exists for the world to
    // let go of.
    if (world) world->DropBody(*this);
}

bool BodyCore::Ready() const {
    // Any collider waiting to be placed may belong to this body.
    if (world) world->Flush();
    return inWorld;
}

Vec3 BodyCore::ObjectPosition() const {
    const btTransform& w = body->getWorldTransform();
    // With center (0, 1, 0), no rotation and the body at (0, 5, 0), the object is at (0, 4, 0).
    // Teleport adds the same offset back.
    return FromBt(w.getOrigin()) - FromBt(w.getRotation()) * center;
}

Quat BodyCore::ObjectRotation() const { return FromBt(body->getWorldTransform().getRotation()); }

void BodyCore::Teleport(const Vec3& position, const Quat& rotation) {
    body->setCenterOfMassTransform(MakeTransform(position + rotation * center, rotation));
    teleported = true;
}

void BodyCore::RememberTransform() {
    const Transform& t = owner.transform();
    writtenPosition = t.position();
    writtenRotation = t.rotation();
}

void BodyCore::ApplyMassProperties() {
    if (kinematic) {
        // Zero mass makes a body immovable to Bullet's solver. The mass and inertia fields stay
        // untouched, so leaving kinematic mode restores them.
        body->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        body->setMassProps(mass, ToBt(inertia));
    }
    // setMassProps changes only the local inertia; the world-space tensor has to be refreshed from
    // it.
    body->updateInertiaTensor();
}

void BodyCore::ApplyFactors() {
    auto keep = [&](RigidbodyConstraints flag) { return HasFlag(constraints, flag) ? 0.0f : 1.0f; };
    btVector3 linear(keep(RigidbodyConstraints::FreezePositionX), keep(RigidbodyConstraints::FreezePositionY),
                     keep(RigidbodyConstraints::FreezePositionZ));
    btVector3 angular(keep(RigidbodyConstraints::FreezeRotationX),
                      keep(RigidbodyConstraints::FreezeRotationY),
                      keep(RigidbodyConstraints::FreezeRotationZ));
    body->setLinearFactor(linear);
    body->setAngularFactor(angular);
    // The factors act on forces and impulses, not on motion already under way, so speed along a
    // frozen axis is removed here.
    body->setLinearVelocity(body->getLinearVelocity() * linear);
    body->setAngularVelocity(body->getAngularVelocity() * angular);
}

void BodyCore::ApplyGravity(const btVector3& gravity) {
    int flags = body->getFlags();
    if (useGravity && !kinematic) {
        body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(gravity);
    } else {
        // Without this flag, Bullet would give the body the world's gravity again when it is added
        // to the world.
        body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

void BodyCore::ApplyDamping(float step) {
    // Skips the two pow calls while nothing changed. A new step length also needs new values, as
    // the conversion depends on it.
    if (step == dampingStep_ && drag == dampingDrag_ && angularDrag == dampingAngular_) return;
    dampingStep_ = step;
    dampingDrag_ = drag;
    dampingAngular_ = angularDrag;
    body->setDamping(BulletDamping(drag, step), BulletDamping(angularDrag, step));
}

void BodyCore::ApplyKinematicFlags() {
    // Bullet sets the static flag itself when the mass becomes zero, so for a kinematic body this
    // must follow ApplyMassProperties.
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    body->setActivationState(DISABLE_DEACTIVATION);
}

btVector3 BodyCore::WorldInertiaTimes(const btVector3& v) const {
    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    // The inertia is a diagonal in body axes: turn v into them, scale each component, and turn the
    // result back. The transpose serves as the inverse of a rotation.
    btVector3 local = basis.transpose() * v;
    return basis * (local * ToBt(inertia));
}

}  // namespace engine::detail
