/*
 * Checks what callers pass in, keeps the settings in a BodyCore and hands motion and forces to the
 * Bullet body inside it. Many methods call core_->Ready() first; where its answer is used, false
 * means that the Transform stands in for the body or that a force is dropped. Arguments are
 * checked before anything is stored, so a throw leaves the state as it was. Changing the centre of
 * mass or the kinematic flag rebuilds the body through its world, if it has one.
 */
#include "engine/physics/rigidbody.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/body_core.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_core.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

using detail::FromBt;
using detail::ToBt;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void RequireFinite(const Vec3& v, const char* what) {
    if (!Finite(v)) throw ArgumentError(fmt::format("Rigidbody {} must be finite", what));
}

// The limit is on the squared length, so a quaternion shorter than about 1e-6 is refused;
// normalising one that small would divide by almost nothing.
void RequireFinite(const Quat& q, const char* what) {
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
        glm::dot(q, q) < 1e-12f) {
        throw ArgumentError(fmt::format("Rigidbody {} must be a finite, non-zero rotation", what));
    }
}

void RequireNonNegative(float value, const char* what) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(value) || value < 0.0f) {
        throw ArgumentError(fmt::format("Rigidbody {} {} must be finite and at least 0", what, value));
    }
}

}  // namespace

Rigidbody::Rigidbody() : core_(std::make_unique<detail::BodyCore>(*this)) {}

// Defaulted here because unique_ptr needs the complete BodyCore to delete it, and the header only
// declares that class.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { PhysicsWorld::Current().core().BodyEnabled(*core_); }

void Rigidbody::OnDisable() {
    // Uses the world the body already knows rather than PhysicsWorld::Current(), which could make
    // a new world or throw while the application is closing.
    if (core_->world) core_->world->BodyDisabled(*core_);
}

// --- Velocity and pose --------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const {
    core_->Ready();
    return FromBt(core_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    RequireFinite(velocity, "velocity");
    core_->Ready();
    // The factor works axis by axis, so an axis with factor 0 takes no velocity: (3, 4, 5) with
    // factor (1, 0, 1) becomes (3, 0, 5).
    core_->body->setLinearVelocity(ToBt(velocity) * core_->body->getLinearFactor());
}

Vec3 Rigidbody::angularVelocity() const {
    core_->Ready();
    return FromBt(core_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    RequireFinite(velocity, "angular velocity");
    core_->Ready();
    core_->body->setAngularVelocity(ToBt(velocity) * core_->body->getAngularFactor());
}

Vec3 Rigidbody::position() const { return core_->Ready() ? core_->ObjectPosition() : transform().position(); }

Quat Rigidbody::rotation() const { return core_->Ready() ? core_->ObjectRotation() : transform().rotation(); }

void Rigidbody::SetPosition(const Vec3& position) {
    RequireFinite(position, "position");
    // The Transform is written before Ready() is asked, so the new position holds even when there
    // is no ready body. The body is then teleported with its own rotation, and the Transform is
    // remembered last, once both agree.
    transform().SetPosition(position);
    if (!core_->Ready()) return;
    core_->Teleport(position, core_->ObjectRotation());
    core_->RememberTransform();
    core_->world->BoundsMoved(*core_);
}

void Rigidbody::SetRotation(const Quat& rotation) {
    RequireFinite(rotation, "rotation");
    // Normalised once, so that the Transform and the body receive the same unit rotation.
    const Quat q = glm::normalize(rotation);
    transform().SetRotation(q);
    if (!core_->Ready()) return;
    core_->Teleport(core_->ObjectPosition(), q);
    core_->RememberTransform();
    core_->world->BoundsMoved(*core_);
}

void Rigidbody::MovePosition(const Vec3& position) {
    RequireFinite(position, "position");
    if (!core_->Ready()) {
        transform().SetPosition(position);
        return;
    }
    // Only the target is noted here, and a second call before it is used replaces the first.
    // Position and rotation have separate flags, so either can be asked for without the other.
    core_->movePosition = true;
    core_->targetPosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    RequireFinite(rotation, "rotation");
    if (!core_->Ready()) {
        transform().SetRotation(rotation);
        return;
    }
    core_->moveRotation = true;
    core_->targetRotation = glm::normalize(rotation);
}

// --- Settings -----------------------------------------------------------------------------------------

float Rigidbody::mass() const { return core_->mass; }

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        throw ArgumentError(fmt::format("Rigidbody mass {} must be finite and above 0", mass));
    }
    core_->Ready();
    core_->mass = mass;
    // Scaled from the inertia per unit of mass, not from the current inertia, so repeated changes
    // do not build up error: a unit value of 0.4 at mass 5 gives 2.
    core_->inertia = core_->unitInertia * mass;
    core_->ApplyMassProperties();
}

Vec3 Rigidbody::centerOfMass() const {
    core_->Ready();
    return core_->center;
}

void Rigidbody::SetCenterOfMass(const Vec3& localPoint) {
    RequireFinite(localPoint, "centre of mass");
    // The flag marks the centre as chosen by the caller. Without a world both values just wait in
    // the core.
    core_->explicitCenter = true;
    core_->center = localPoint;
    if (core_->world) core_->world->RebuildBody(*core_);
}

void Rigidbody::ResetCenterOfMass() {
    // Only the flag is cleared here; core_->center keeps its last value unless the rebuild
    // replaces it.
    core_->explicitCenter = false;
    if (core_->world) core_->world->RebuildBody(*core_);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (core_->Ready()) return FromBt(core_->body->getCenterOfMassPosition());
    // The centre is in world units, so it is turned and shifted but not scaled: at position (1, 0,
    // 0), turned 90 degrees about z, a centre of (2, 0, 0) lies at (1, 2, 0).
    return transform().position() + transform().rotation() * core_->center;
}

Vec3 Rigidbody::inertiaTensor() const {
    core_->Ready();
    return core_->inertia;
}

float Rigidbody::drag() const { return core_->drag; }

void Rigidbody::SetDrag(float drag) {
    RequireNonNegative(drag, "drag");
    core_->drag = drag;
}

float Rigidbody::angularDrag() const { return core_->angularDrag; }

void Rigidbody::SetAngularDrag(float drag) {
    RequireNonNegative(drag, "angular drag");
    core_->angularDrag = drag;
}

bool Rigidbody::useGravity() const { return core_->useGravity; }

void Rigidbody::SetUseGravity(bool value) {
    core_->useGravity = value;
    // Outside the world only the setting changes, as there is no world gravity to apply.
    if (core_->inWorld) core_->ApplyGravity(core_->world->world().getGravity());
}

bool Rigidbody::isKinematic() const { return core_->kinematic; }

void Rigidbody::SetIsKinematic(bool value) {
    // An unchanged value returns early, which spares a rebuild.
    if (core_->kinematic == value) return;
    core_->kinematic = value;
    if (core_->world) core_->world->RebuildBody(*core_);
}

RigidbodyConstraints Rigidbody::constraints() const { return core_->constraints; }

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    core_->constraints = constraints;
    core_->ApplyFactors();
}

// --- Forces -------------------------------------------------------------------------------------------

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // Checked before the early return, so a bad force throws even where a good one would be
    // ignored.
    RequireFinite(force, "force");
    // Forces on a body outside the world would pile up until it comes back.
    if (!core_->Ready() || core_->kinematic) return;
    btRigidBody& body = *core_->body;
    // Bullet divides by the mass, so the modes that disregard mass multiply by it first. With mass
    // 2 and an input of 3, Force accelerates by 1.5 and Acceleration by 3, while Impulse changes
    // the velocity by 1.5 and VelocityChange by 3 at once.
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * core_->mass)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: body.applyCentralImpulse(ToBt(force * core_->mass)); break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    // Only the direction is turned into world axes; AddForce does the checking, since a non-finite
    // input stays non-finite when rotated.
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    RequireFinite(force, "force");
    RequireFinite(worldPoint, "force position");
    if (!core_->Ready() || core_->kinematic) return;
    btRigidBody& body = *core_->body;
    // Bullet takes the point as an offset from the centre of mass in world axes. With the centre
    // at (0, 1, 0) and the point at (0, 3, 0) the arm is (0, 2, 0), and a force of (5, 0, 0) also
    // gives a torque of (0, 0, -10).
    const btVector3 arm = ToBt(worldPoint) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body.applyForce(ToBt(force), arm); break;
        case ForceMode::Acceleration: body.applyForce(ToBt(force * core_->mass), arm); break;
        case ForceMode::Impulse: body.applyImpulse(ToBt(force), arm); break;
        case ForceMode::VelocityChange: body.applyImpulse(ToBt(force * core_->mass), arm); break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    RequireFinite(torque, "torque");
    if (!core_->Ready() || core_->kinematic) return;
    btRigidBody& body = *core_->body;
    // As with forces, but inertia takes the place of mass. It differs by axis and turns with the
    // body, so a plain factor would not do: the tensor in world axes cancels the inverse that
    // Bullet applies.
    switch (mode) {
        case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
        case ForceMode::Acceleration: body.applyTorque(core_->WorldInertiaTimes(ToBt(torque))); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange:
            body.applyTorqueImpulse(core_->WorldInertiaTimes(ToBt(torque)));
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    RequireFinite(worldPoint, "point");
    core_->Ready();
    const btRigidBody& body = *core_->body;
    // This is the linear velocity plus angular velocity cross offset: moving at (1, 0, 0) and
    // spinning at (0, 0, 2), a point offset by (1, 0, 0) moves at (1, 2, 0).
    return FromBt(body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

Vec3 Rigidbody::GetRelativePointVelocity(const Vec3& localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

}  // namespace engine
