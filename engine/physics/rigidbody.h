#pragma once
// Rigidbody: puts its object under the physics world's control. Its colliders (on its object and below,
// down to the next Rigidbody) form one body. After every step the body writes its pose to the Transform;
// when code moves the Transform the body teleports there before the next step, keeping its velocity.
//
// Drag works as v *= 1 / (1 + drag * dt) each step (angular drag likewise), applied after forces and
// gravity and before contacts are solved. The centre of mass, unless set, is the volume-weighted centre
// of the solid colliders, worked out when the body is built; it is in the object's local axes, in world
// units. Frozen axes are world axes.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math/types.h"

namespace engine {

namespace detail {
class BodyCore;
}

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the next step
    Acceleration,    // distance / time^2, whatever the mass, over the next step
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, whatever the mass, at once
};

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (uint32_t(set) & uint32_t(flag)) == uint32_t(flag);
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Velocities in world space; angular velocity in radians per second.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);

    // The pose of the object (not of the centre of mass). Setting it teleports the body and its
    // Transform at once.
    Vec3 position() const;
    void SetPosition(const Vec3& position);
    Quat rotation() const;
    void SetRotation(const Quat& rotation);
    // A kinematic body travels to the pose during the next step and pushes what is in its way; a dynamic
    // body teleports.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    float mass() const;
    void SetMass(float mass);  // > 0; ArgumentError otherwise
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& localPoint);
    void ResetCenterOfMass();  // back to the centre worked out from the colliders
    Vec3 worldCenterOfMass() const;
    // The diagonal of the inertia tensor in the object's axes.
    Vec3 inertiaTensor() const;
    float drag() const;
    void SetDrag(float drag);  // >= 0; ArgumentError otherwise
    float angularDrag() const;
    void SetAngularDrag(float drag);  // >= 0; ArgumentError otherwise
    bool useGravity() const;
    void SetUseGravity(bool value);
    bool isKinematic() const;
    void SetIsKinematic(bool value);
    RigidbodyConstraints constraints() const;
    void SetConstraints(RigidbodyConstraints constraints);

    // Forces act at the centre of mass; kinematic bodies ignore them. Non-finite values are refused with
    // ArgumentError before they can spoil the simulation.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    // The velocity of a point moving with the body.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    Vec3 GetRelativePointVelocity(const Vec3& localPoint) const;

    // The simulation side, for the physics world only.
    detail::BodyCore& core() const { return *core_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<detail::BodyCore> core_;
};

}  // namespace engine
