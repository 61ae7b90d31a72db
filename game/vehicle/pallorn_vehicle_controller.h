#pragma once
// PallornVehicleController: a four-wheel car on one rigid body whose wheels are sphere casts. Every
// physics step each wheel casts down from its mount and pushes the body up with a spring-damper; the
// car drives and brakes by changing its velocity along its forward axis, is held sideways by a friction
// force per wheel that grows with the load but never more than stops the slide within the step, steers
// its front wheels with Ackermann geometry (optionally counter-steering into slides), tilts its body
// with its acceleration, turns and spins its wheels, and hands each wheel's slip to its skid emitter.
//
// Wheel order in every per-wheel array: 0 front left, 1 front right, 2 rear left, 3 rear right (0 and
// 1 steer). The mounts, the wheel pivots and the centre-of-mass point are children of the rigid body's
// object, so that their local positions are in the body's frame.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/layer_mask.h"
#include "engine/core/math/curve.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicle/gear_system.h"
#include "game/vehicle/wheel_skid.h"

namespace Torvik {

class Skidmarks;

class PallornVehicleController : public engine::Behaviour {
public:
    static constexpr int kWheelCount = 4;

    // Suspension.
    float springForce = 30000.0f;
    float springDamper = 200.0f;
    // Travel below the mount point; worked out from the wheels when the controller is created.
    float MaxSpringDistance = 0.0f;

    // Drive, steering, grip: designer-set beyond the construction values.
    float MaxSpeed = 200.0f;
    float Acceleration = 0.0f;
    // Acceleration factor over the speed fraction 0..1.
    engine::AnimationCurve AccelerationCurve;
    float MaxTurnAngle = 30.0f;
    // Steering factor over the signed forward speed fraction.
    engine::AnimationCurve turnCurve;
    float brakeAcceleration = 50.0f;
    float RollingResistance = 2.0f;
    float FrictionCoefficient = 1.0f;
    // Kept with the car's tuning; no force reads it.
    engine::AnimationCurve sideFrictionCurve;
    // Side-friction factor over the forward speed fraction.
    engine::AnimationCurve forwardFrictionCurve;
    engine::Ref<engine::Transform> CenterOfMass_air;
    engine::Vec3 CentreOfMass_ground{0.0f};
    bool AutoCounterSteer = false;
    float DownForce = 5.0f;

    // The visual body that tilts, the skid templates, wheel size and trail width.
    engine::Ref<engine::Transform> VehicleBody;
    engine::Template WheelSkid;
    engine::Template SkidMarkController;
    float wheelRadius = 0.0f;
    float skidmarkWidth = 0.0f;
    // What the wheels stand on; the car's own colliders should be outside it.
    engine::LayerMask groundLayers = engine::LayerMask::Everything();

    std::array<engine::Ref<engine::Transform>, kWheelCount> HardPoints{};
    // Wheel pivots, each with its visual wheel as its first child.
    std::vector<engine::Ref<engine::Transform>> Wheels;

    // Kept for tuning tools; nothing reads it.
    engine::Vec3 carVelocity{0.0f};
    std::array<engine::RaycastHit, kWheelCount> wheelHits{};

    // This frame's inputs.
    float steerInput = 0.0f;
    float accelerationInput = 0.0f;
    float brakeInput = 0.0f;

    float rearTrack = 0.0f;
    float wheelBase = 0.0f;
    float ackermennLeftAngle = 0.0f;
    float ackermennRightAngle = 0.0f;

    engine::Ref<engine::Rigidbody> rb;
    engine::Vec3 localVehicleVelocity{0.0f};
    engine::Vec3 lastVelocity{0.0f};
    int32_t NumberOfGroundedWheels = 0;
    bool vehicleIsGrounded = false;
    std::array<float, kWheelCount> wheelHitDistancePrev{};
    bool CanAccelarate = false;
    engine::Ref<Torvik::GearSystem> GearSystem;

    std::array<float, kWheelCount> forwardSlip{};
    std::array<float, kWheelCount> slipCoeff{};
    std::array<float, kWheelCount> skidTotal{};
    std::array<engine::Ref<Torvik::WheelSkid>, kWheelCount> wheelSkids{};

    // Whether each wheel touched the ground in the last step.
    const std::array<bool, kWheelCount>& WheelGrounded() const { return wheelGrounded; }
    // The skid-mark renderer made from the template when the controller was created (none without one).
    Skidmarks* SkidmarkRenderer() const;

    // Gives wheel `wheelNum`'s emitter the renderer and `wheelRadius`; `radius` is not used.
    void setWheelSkidvalues_Start(int32_t wheelNum, Skidmarks* skidmarks, float radius);
    void setWheelSkidvalues_Update(int32_t wheelNum, float skidTotal, const engine::Vec3& skidPoint,
                                   const engine::Vec3& normal);

    // Simpler force models offered beside the ones the step uses; the step calls neither.
    void AddSuspensionForce(engine::Transform& hardPoint, engine::Transform& wheel, float maxSpringDistance,
                            engine::RaycastHit& wheelHit, bool& WheelIsGrounded, float& SuspensionForce);
    void AddLateralFriction(engine::Transform& hardPoint, engine::Transform& wheel,
                            const engine::RaycastHit& wheelHit, bool wheelIsGrounded, float factor);

    // The push of one wheel's spring-damper along the ground normal, for a hit at `hitDistance` down the
    // cast after one at `previousDistance` a step of `step` before. Grows with the square of the
    // compression read over the travel; it is not clamped and pulls while the wheel drops fast.
    static float SpringDamperForce(float maxSpringDistance, float hitDistance, float previousDistance,
                                   float step, float springForce, float springDamper);
    // The side-friction force of one wheel before its factor: the load-scaled friction along the slide,
    // no longer than what stops a quarter of the car's slide within one step. `side` is the sideways
    // velocity at the wheel, `normal` the ground's; the force opposes the slide when subtracted.
    static engine::Vec3 SideFrictionForce(const engine::Vec3& side, const engine::Vec3& normal, float load,
                                          float mass, float step, float frictionCoefficient,
                                          float forwardFrictionFactor);

protected:
    // IndexError unless there are four wheels, each with its visual wheel; the step refuses as well.
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // IndexError unless the car has its four wheels.
    void CheckWheels() const;
    engine::Rigidbody& Body() const { return rb.Checked(); }
    engine::Transform& Wheel(int i) const;
    engine::Transform& Mount(int i) const;
    void AckermannSteering();
    void Suspension(int i, float& s);
    void WheelVisual(int i, float hitDistance);
    void DriveAcceleration();
    void ApplyRollingResistance();
    void ApplyBrakes();
    void BodyTilt();
    void SideFriction(int i, float s, float factor);
    void SetCentreOfMass(const engine::Vec3& local);

    std::array<bool, kWheelCount> wheelGrounded{};
    engine::Ref<Skidmarks> skidmarks;
};

}  // namespace Torvik
