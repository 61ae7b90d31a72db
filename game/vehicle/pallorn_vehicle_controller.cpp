/*
 * Moves a car as one rigidbody carried by four sphere casts: each looks for ground below a mount,
 * and spring, drive, brake and side-grip forces are added to the body from what it finds. Awake
 * sets up the geometry and skid emitters, Start the centre of mass; Update samples the input that
 * FixedUpdate spends. Within a step the order matters: steering turns the wheels, the casts fill
 * the per-wheel arrays, the grounded count picks air or road handling, and side grip comes last
 * because it needs all of these.
 */
#include "game/vehicle/pallorn_vehicle_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/vehicle/gear_system.h"
#include "game/vehicle/skidmarks.h"
#include "game/vehicle/wheel_skid.h"

namespace Torvik {

namespace {

using engine::Vec3;
namespace Mathf = engine::Mathf;
namespace Vector3 = engine::Vector3;

// The cast reaches a little past the travel so that a wheel at full droop still finds the ground.
constexpr float kCastReach = 0.05f;
// Below these inputs a pedal counts as released.
constexpr float kPedalDeadZone = 0.1f;
// Counter-steer starts past this sideways speed and never turns a wheel beyond the stop.
constexpr float kCounterSteerSlide = 1.0f;
constexpr float kCounterSteerStop = 70.0f;
// Each wheel holds a quarter of the car.
constexpr float kWheelShare = 0.25f;
// A locked rear axle grips this much sideways while the brake is held, so that the tail comes round.
constexpr float kBrakingRearGrip = 0.2f;
// The road damps spin ten times as strongly as the air, so a jump keeps most of its rotation.
constexpr float kGroundAngularDrag = 1.0f;
constexpr float kAirAngularDrag = 0.1f;
// The body leans by this share of the way towards its target each step.
constexpr float kTiltBlend = 0.1f;
// A wheel in the air drops towards full droop by this share of the way each step.
constexpr float kDroopBlend = 0.1f;

// Zero counts as positive, so that a wheel at rest still gets a drive spin other than zero, which
// WheelVisual divides by.
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

engine::Transform& PallornVehicleController::Wheel(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= Wheels.size()) {
        throw engine::IndexError(fmt::format("wheel {} of a car with {} wheels", i, Wheels.size()));
    }
    return Wheels[static_cast<size_t>(i)].Checked();
}

engine::Transform& PallornVehicleController::Mount(int i) const {
    if (i < 0 || i >= kWheelCount) throw engine::IndexError(fmt::format("mount {} of 4", i));
    return HardPoints[static_cast<size_t>(i)].Checked();
}

Skidmarks* PallornVehicleController::SkidmarkRenderer() const { return skidmarks.Get(); }

// Repeated at Start and in every physics step, so that a list cut short stops the step before any
// force is added. Wheels past the fourth are accepted and left alone.
void PallornVehicleController::CheckWheels() const {
    if (Wheels.size() < kWheelCount) {
        throw engine::IndexError(fmt::format("a car needs 4 wheels, it has {}", Wheels.size()));
    }
}

// The order matters here: the skidmark renderer comes first because each wheel's emitter is handed
// it, and the mounts are placed before the spring travel is measured from them.
void PallornVehicleController::Awake() {
    CheckWheels();
    if (SkidMarkController) {
        engine::GameObject& marks =
            engine::Templates::InstantiateInScene(SkidMarkController, *gameObject().scene());
        if (auto* renderer = marks.GetComponent<Skidmarks>()) {
            renderer->SkidmarkWidth = skidmarkWidth;
            skidmarks = renderer;
        }
    }
    CanAccelarate = true;
    rb = GetComponent<engine::Rigidbody>();
    lastVelocity = Vec3(0.0f);
    for (int i = 0; i < kWheelCount; ++i) {
        engine::Transform& wheel = Wheel(i);
        const Vec3 local = wheel.localPosition();
        // The mount takes its wheel's local x and z at height 0, so that cast and wheel share one
        // vertical line.
        Mount(i).SetLocalPosition(Vec3(local.x, 0.0f, local.z));
        if (WheelSkid) {
            // The emitter hangs under the wheel's first child, the same one that WheelVisual
            // spins.
            if (wheel.childCount() == 0)
                throw engine::IndexError(fmt::format("wheel {} has no visual wheel", i));
            auto& emitter = engine::Templates::Instantiate(WheelSkid, &wheel.GetChild(0));
            wheelSkids[static_cast<size_t>(i)] = emitter.GetComponent<Torvik::WheelSkid>();
            setWheelSkidvalues_Start(i, skidmarks.Get(), wheelRadius);
        }
    }
    // The travel is wheel 0's resting depth below its mount plus a tenth: a wheel at -0.4 gives
    // 0.5. This one value serves all four wheels.
    MaxSpringDistance = std::abs(Wheel(0).localPosition().y - Mount(0).localPosition().y) + 0.1f;
    // The order of the list fixes the geometry: 0 and 1 are the steered pair, left and right, and
    // 2 stands on the other axle. The track is taken between the steered pair.
    wheelBase = Vector3::Distance(Wheel(0).position(), Wheel(2).position());
    rearTrack = Vector3::Distance(Wheel(0).position(), Wheel(1).position());
    GearSystem = GetComponent<Torvik::GearSystem>();
}

// The mounts already sit at height 0 from Awake, so their average does too: mounts at x 0.8 and
// -0.8, z 1.2 and -1.4 give (0, 0, -0.1).
void PallornVehicleController::Start() {
    CheckWheels();
    Vec3 sum(0.0f);
    for (int i = 0; i < kWheelCount; ++i) sum += Mount(i).localPosition();
    CentreOfMass_ground = sum / static_cast<float>(kWheelCount);
    Body().SetCenterOfMass(CentreOfMass_ground);
}

void PallornVehicleController::Update() {
    // A car barred from accelerating reads as pedal released, so rolling resistance slows it while
    // steering and brake still answer.
    accelerationInput = CanAccelarate ? engine::Input::GetAxis("Vertical") : 0.0f;
    steerInput = engine::Input::GetAxis("Horizontal");
    brakeInput = engine::Input::GetButton("Jump") ? 1.0f : 0.0f;
}

void PallornVehicleController::setWheelSkidvalues_Start(int32_t wheelNum, Skidmarks* marks, float) {
    Torvik::WheelSkid& skid = wheelSkids.at(static_cast<size_t>(wheelNum)).Checked();
    skid.skidmarks = marks;
    skid.radius = wheelRadius;
}

void PallornVehicleController::setWheelSkidvalues_Update(int32_t wheelNum, float skid, const Vec3& skidPoint,
                                                         const Vec3& normal) {
    if (wheelNum < 0 || wheelNum >= kWheelCount)
        throw engine::IndexError(fmt::format("wheel {} of 4", wheelNum));
    Torvik::WheelSkid* emitter = wheelSkids[static_cast<size_t>(wheelNum)].Get();
    // A car set up without a skid template has no emitters and simply skips this.
    if (!emitter) return;
    emitter->skidTotal = skid;
    emitter->skidPoint = skidPoint;
    emitter->normal = normal;
}

void PallornVehicleController::FixedUpdate() {
    CheckWheels();
    engine::Rigidbody& body = Body();
    const engine::Transform& car = transform();
    // Steering and drive both read this, x as the sideways and z as the forward speed, so it has
    // to be refreshed before either runs.
    localVehicleVelocity = car.InverseTransformDirection(body.velocity());
    AckermannSteering();

    // Each cast overwrites this load, so after the loop it is wheel 3's, or 0 if that wheel is in
    // the air.
    float s = 0.0f;
    for (int i = 0; i < kWheelCount; ++i) {
        Suspension(i, s);
        if (wheelGrounded[static_cast<size_t>(i)]) ++NumberOfGroundedWheels;
        const engine::RaycastHit& hit = wheelHits[static_cast<size_t>(i)];
        WheelVisual(i, hit.distance);
        // The skid value was written by WheelVisual just above, so this call has to follow it.
        setWheelSkidvalues_Update(i, skidTotal[static_cast<size_t>(i)], hit.point, hit.normal);
    }
    // Two wheels down make a grounded car. With only one, its spring still pushes, but there is no
    // drive, brake, down force or side grip.
    vehicleIsGrounded = NumberOfGroundedWheels > 1;

    if (!vehicleIsGrounded) {
        if (engine::Transform* air = CenterOfMass_air.Get()) SetCentreOfMass(air->localPosition());
        body.SetAngularDrag(kAirAngularDrag);
    } else {
        DriveAcceleration();
        ApplyRollingResistance();
        ApplyBrakes();
        BodyTilt();
        SetCentreOfMass(CentreOfMass_ground);
        body.SetAngularDrag(kGroundAngularDrag);
        // Scaled by mass, the push accelerates a light and a heavy car alike; it follows the car's
        // own down, so it still presses onto a banked road.
        body.AddForce(-car.up() * DownForce * body.mass());
    }

    // Every wheel grips with the load of the last one cast, as the car was tuned.
    for (int i = 0; i < kWheelCount; ++i) {
        const float factor = i >= 2 && brakeInput > kPedalDeadZone ? kBrakingRearGrip : 1.0f;
        SideFriction(i, s, factor);
    }
    // The count is a member that the wheel loop adds to; left standing, it would make the next
    // step look grounded in mid-air.
    NumberOfGroundedWheels = 0;
}

// Called in every grounded step, so the body is written to only when the point really changes, as
// on takeoff and landing.
void PallornVehicleController::SetCentreOfMass(const Vec3& local) {
    engine::Rigidbody& body = Body();
    if (body.centerOfMass() != local) body.SetCenterOfMass(local);
}

// R is the turning radius at full lock to the middle of the axle, and must stay larger than h. The
// wheel nearer the turn's centre runs on R - h and needs the sharper angle: a wheelbase of 2.5, a
// track of 1.5 and a 30 degree lock give about 26 degrees outside and 35 inside.
void PallornVehicleController::AckermannSteering() {
    const float R = wheelBase / std::tan(MaxTurnAngle * Mathf::Deg2Rad);
    const float h = rearTrack / 2.0f;
    const float outer = std::atan(wheelBase / (R + h)) * Mathf::Rad2Deg;
    const float inner = std::atan(wheelBase / (R - h)) * Mathf::Rad2Deg;
    // Steering right makes the left wheel the outer one. The input carries the sign, so -0.5 turns
    // the left wheel by half the inner angle the other way.
    if (steerInput > 0.0f) {
        ackermennLeftAngle = outer * steerInput;
        ackermennRightAngle = inner * steerInput;
    } else if (steerInput < 0.0f) {
        ackermennLeftAngle = inner * steerInput;
        ackermennRightAngle = outer * steerInput;
    } else {
        ackermennLeftAngle = 0.0f;
        ackermennRightAngle = 0.0f;
    }

    const engine::Transform& car = transform();
    if (localVehicleVelocity.z > 0.0f && AutoCounterSteer &&
        std::abs(localVehicleVelocity.x) > kCounterSteerSlide) {
        const Vec3 forward = car.forward();
        // The unit forward added to the velocity softens the correction at low speed: sliding at 2
        // while rolling at 2 gives about 34 degrees instead of 45.
        const Vec3 heading = Body().velocity() + forward;
        const float a = Vector3::Magnitude(forward) * Vector3::Magnitude(heading) < 1e-15f
                            ? 0.0f
                            : Vector3::SignedAngle(forward, heading, car.up());
        ackermennLeftAngle = Mathf::Clamp(ackermennLeftAngle + a, -kCounterSteerStop, kCounterSteerStop);
        ackermennRightAngle = Mathf::Clamp(ackermennRightAngle + a, -kCounterSteerStop, kCounterSteerStop);
    }

    // The curve scales the counter-steer too. Its argument is negative in reverse and passes 1
    // above MaxSpeed.
    const float steer = turnCurve.Evaluate(localVehicleVelocity.z / MaxSpeed);
    Wheel(0).SetLocalRotation(engine::Quaternion::AngleAxis(ackermennLeftAngle * steer, Vector3::up()));
    Wheel(1).SetLocalRotation(engine::Quaternion::AngleAxis(ackermennRightAngle * steer, Vector3::up()));
}

// Casts one wheel down from its mount, records the contact for the steps that follow, pushes the
// body up at the mount and leaves the load in s.
void PallornVehicleController::Suspension(int i, float& s) {
    const auto w = static_cast<size_t>(i);
    const engine::Transform& mount = Mount(i);
    const Vec3 m = mount.position();
    engine::RaycastHit hit;
    const bool grounded = engine::Physics::SphereCast(m, wheelRadius, -transform().up(), hit,
                                                      MaxSpringDistance + kCastReach, groundLayers);
    wheelGrounded[w] = grounded;
    // A miss leaves an empty hit, as the cast reports it.
    wheelHits[w] = hit;
    if (!grounded) {
        // Without this the load of the wheel cast before would carry over to a wheel that bears
        // nothing.
        s = 0.0f;
        return;
    }
    const float d = hit.distance;
    // Read before it is overwritten: the difference between the two distances is what the damper
    // works on.
    const float p = wheelHitDistancePrev[w];
    wheelHitDistancePrev[w] = d;
    s = SpringDamperForce(MaxSpringDistance, d, p, engine::Time::fixedDeltaTime(), springForce, springDamper);
    // Pushing at the mount rather than at the centre of mass is what lets uneven ground pitch and
    // roll the body.
    Body().AddForceAtPosition(hit.normal * s, m);
}

void PallornVehicleController::WheelVisual(int i, float hitDistance) {
    const auto w = static_cast<size_t>(i);
    engine::Transform& wheel = Wheel(i);
    const engine::Transform& mount = Mount(i);
    const Vec3 anchor = mount.localPosition();
    if (wheelGrounded[w]) {
        // A sphere cast reports how far the sphere's centre travelled, which is the wheel centre's
        // drop, so the radius is not subtracted.
        wheel.SetLocalPosition(anchor - Vec3(0.0f, hitDistance, 0.0f));
    } else {
        const Vec3 local = wheel.localPosition();
        // With the anchor at 0 and a travel of 0.5, a wheel at -0.2 moves to -0.23 in the first
        // step.
        const float y = local.y + (anchor.y - MaxSpringDistance - local.y) * kDroopBlend;
        wheel.SetLocalPosition(Vec3(anchor.x, y, anchor.z));
    }

    const float step = engine::Time::fixedDeltaTime();
    const Vec3 q = Body().GetPointVelocity(mount.position());
    const float f = Vector3::Dot(q, wheel.forward());
    // Degrees turned by a wheel that rolls without slipping: 10 metres per second on a 0.35 metre
    // wheel over 0.02 seconds is about 33.
    const float roll = step * (f / wheelRadius) * Mathf::Rad2Deg;
    // The turn of a wheel running at top speed, in the direction the car already moves.
    const float drive = step * (MaxSpeed * Sign(f) / wheelRadius) * Mathf::Rad2Deg;
    float spin = roll;
    // The brake is tested first, so with both pedals down the wheel shows as locked.
    if (brakeInput > kPedalDeadZone) {
        spin = 0.0f;
    } else if (std::abs(accelerationInput) > kPedalDeadZone) {
        spin = drive;
    }
    engine::Transform& tyre = wheel.GetChild(0);
    tyre.RotateAround(wheel.position(), wheel.right(), spin);
    tyre.SetLocalPosition(Vec3(0.0f));
    const engine::Quat turned = tyre.localRotation();
    // Keeping only w and x leaves a pure turn about the axle, so that small errors in y and z
    // cannot build up into a wobble; dropping them shortens the quaternion, hence the normalising.
    tyre.SetLocalRotation(engine::Quaternion::Normalize(engine::Quat(turned.w, turned.x, 0.0f, 0.0f)));

    // Slip is the gap to free rolling as a share of the top-speed turn: 0 when coasting, 0.5 when
    // locked at half of MaxSpeed, 0.75 under throttle at a quarter of it.
    forwardSlip[w] = std::abs(Mathf::Clamp((spin - roll) / drive, -1.0f, 1.0f));
    // SideFriction runs after this, so the sideways half of the average dates from the previous
    // step.
    skidTotal[w] = wheelGrounded[w] ? (forwardSlip[w] + slipCoeff[w]) * 0.5f : 0.0f;
}

void PallornVehicleController::DriveAcceleration() {
    const float step = engine::Time::fixedDeltaTime();
    const float v = localVehicleVelocity.z;
    const float u = accelerationInput;
    float delta = Mathf::Clamp(Acceleration * u * step, -MaxSpeed, MaxSpeed);
    // At half of MaxSpeed the opposing drive is 1.5 times its standing value, at MaxSpeed twice.
    // With the motion, or from rest, the acceleration curve scales it instead.
    if ((u > 0.0f && v < 0.0f) || (u < 0.0f && v > 0.0f)) {
        // Against the motion the drive bites harder the faster the car goes.
        delta = step * Acceleration * (std::abs(v / MaxSpeed) + 1.0f) * u;
    } else {
        delta *= AccelerationCurve.Evaluate(std::abs(v / MaxSpeed));
    }
    if (brakeInput < kPedalDeadZone && v < MaxSpeed) {
        // VelocityChange ignores mass, so delta is metres per second gained in this step.
        Body().AddForce(transform().forward() * delta, engine::ForceMode::VelocityChange);
    }
}

void PallornVehicleController::ApplyRollingResistance() {
    // The test is for exactly zero, so even a touch of throttle inside the pedal dead zone lifts
    // the resistance.
    if (accelerationInput != 0.0f) return;
    engine::Rigidbody& body = Body();
    const Vec3 forward = transform().forward();
    const float w = Vector3::Dot(body.velocity(), forward);
    // Below 1 metre per second the loss shrinks with the speed, so the car settles instead of
    // being pushed back and forth around zero. A resistance of 2 over 0.02 seconds takes 0.04 at
    // speed, but 0.01 at 0.25.
    const float delta =
        Mathf::Clamp(RollingResistance * engine::Time::fixedDeltaTime() * std::min(std::abs(w), 1.0f),
                     -MaxSpeed, MaxSpeed);
    body.AddForce(forward * (w > 0.0f ? -delta : delta), engine::ForceMode::VelocityChange);
}

void PallornVehicleController::ApplyBrakes() {
    engine::Rigidbody& body = Body();
    const Vec3 forward = transform().forward();
    const float w = Vector3::Dot(body.velocity(), forward);
    // The same fade near standstill as in rolling resistance: a brake of 25 over 0.02 seconds
    // takes 0.5 per step above 1 metre per second, and below that half of what is left. A released
    // brake gives zero.
    const float delta = Mathf::Clamp(
        brakeAcceleration * brakeInput * engine::Time::fixedDeltaTime() * std::min(std::abs(w), 1.0f),
        -MaxSpeed, MaxSpeed);
    body.AddForce(forward * (w > 0.0f ? -delta : delta), engine::ForceMode::VelocityChange);
}

void PallornVehicleController::BodyTilt() {
    const engine::Transform& car = transform();
    const Vec3 velocity = Body().velocity();
    const Vec3 up = car.up();
    Vec3 a = (velocity - lastVelocity) / engine::Time::fixedDeltaTime();
    // Removing the part along the car's up keeps bumps and landings from tilting the body; only
    // speeding up, braking and cornering remain.
    a -= up * Vector3::Dot(a, up);
    a = car.InverseTransformDirection(a);
    // Stored before the return below, so that the difference spans one step even if a body is
    // assigned later.
    lastVelocity = velocity;
    engine::Transform* body = VehicleBody.Get();
    if (!body) return;
    // An acceleration of 20 along the car asks for -2 degrees of pitch, and 10 sideways for 2
    // degrees of roll; the clamps bound a sudden jolt such as a crash.
    const float pitch = Mathf::Clamp(a.z / -10.0f, -3.0f, 3.0f);
    const float roll = Mathf::Clamp(a.x / 5.0f, -4.0f, 4.0f);
    body->SetLocalRotation(engine::Quaternion::Lerp(
        body->localRotation(), engine::Quaternion::Euler(pitch, 0.0f, roll), kTiltBlend));
}

float PallornVehicleController::SpringDamperForce(float maxSpringDistance, float hitDistance,
                                                  float previousDistance, float step, float springForce,
                                                  float springDamper) {
    // The compression is read over the travel and then lifted by a constant: the car was tuned so.
    const float r = (maxSpringDistance + kCastReach - hitDistance) / maxSpringDistance + 0.05f;
    // The spring grows with the square of the compression: a travel of 0.5 and a hit distance of
    // 0.3 give r = 0.55, about 0.3 of springForce. A shrinking distance makes the damper add to
    // the push, a growing one makes it take away.
    return r * r * springForce - ((hitDistance - previousDistance) / step) * springDamper;
}

// Gives the friction along the slide, not against it; the caller turns it round.
Vec3 PallornVehicleController::SideFrictionForce(const Vec3& side, const Vec3& normal, float load, float mass,
                                                 float step, float frictionCoefficient,
                                                 float forwardFrictionFactor) {
    // The acceleration that would end the slide within one step, measured in the plane of the
    // ground.
    const Vec3 desired = -Vector3::ProjectOnPlane(side, normal) / step;
    const float slide = Vector3::Magnitude(side);
    // A wheel that hardly slides has no usable direction, and dividing by its speed would blow up.
    const Vec3 along = slide <= 1e-5f ? Vec3(0.0f) : side / slide;
    Vec3 friction = frictionCoefficient * load * along * forwardFrictionFactor;
    // Friction may at most stop a quarter of the car's mass in this step; more would throw the
    // wheel back the other way and make it shake. For 1200 kilograms sliding at 0.5 over 0.02
    // seconds the cap is 7500 newtons.
    const float limit = mass * kWheelShare * Vector3::Magnitude(desired);
    const float length = Vector3::Magnitude(friction);
    if (length > limit) friction *= limit / length;
    return friction;
}

void PallornVehicleController::SideFriction(int i, float s, float factor) {
    if (!vehicleIsGrounded) return;
    const auto w = static_cast<size_t>(i);
    engine::Rigidbody& body = Body();
    const engine::Transform& wheel = Wheel(i);
    const Vec3 m = Mount(i).position();
    // Taken at the mount, so the car's spin counts: the tail can slide while the centre runs
    // straight.
    const Vec3 q = body.GetPointVelocity(m);
    const Vec3 local = wheel.InverseTransformDirection(q);
    const Vec3 side = wheel.right() * local.x;
    const Vec3 forward = wheel.forward() * local.z;
    const float sideSpeed = Vector3::Magnitude(side);
    const float forwardSpeed = Vector3::Magnitude(forward);
    // The sideways share of the wheel's speed: 3 sideways and 4 forward give 0.43. The floor of
    // 0.1 keeps the divisor above zero at a standstill.
    slipCoeff[w] = sideSpeed / (sideSpeed + std::max(forwardSpeed, 0.1f));
    const Vec3 friction =
        SideFrictionForce(side, wheelHits[w].normal, s, body.mass(), engine::Time::fixedDeltaTime(),
                          FrictionCoefficient, forwardFrictionCurve.Evaluate(forwardSpeed / MaxSpeed));
    // The factor comes after the cap, so a braking rear wheel keeps a fifth of its grip even when
    // the cap was reached.
    body.AddForceAtPosition(-friction * factor, m);
}

// A linear spring, unlike the squared one in SpringDamperForce, pushing along the car's up instead
// of the ground normal. The contact and the force go back to the caller through the references.
void PallornVehicleController::AddSuspensionForce(engine::Transform& hardPoint, engine::Transform&,
                                                  float maxSpringDistance, engine::RaycastHit& wheelHit,
                                                  bool& WheelIsGrounded, float& SuspensionForce) {
    const Vec3 up = transform().up();
    const Vec3 m = hardPoint.position();
    WheelIsGrounded =
        engine::Physics::SphereCast(m, wheelRadius, -up, wheelHit, maxSpringDistance, groundLayers);
    if (!WheelIsGrounded) {
        SuspensionForce = 0.0f;
        return;
    }
    const float compression = maxSpringDistance - wheelHit.distance;
    // The damper reads the mount's speed along the car's up: a sinking mount raises the force, a
    // rising one lowers it.
    SuspensionForce = compression * springForce - springDamper * Vector3::Dot(up, Body().GetPointVelocity(m));
    if (compression > 0.0f) Body().AddForceAtPosition(up * SuspensionForce, m);
}

// Sets the force from the sideways speed alone, without the wheel's load: with coefficient and
// factor both 1 it cancels the slide of a quarter of the car's mass in one step.
void PallornVehicleController::AddLateralFriction(engine::Transform& hardPoint, engine::Transform& wheel,
                                                  const engine::RaycastHit& wheelHit, bool wheelIsGrounded,
                                                  float factor) {
    if (!wheelIsGrounded) return;
    engine::Rigidbody& body = Body();
    const Vec3 m = hardPoint.position();
    const Vec3 q = body.GetPointVelocity(m);
    const Vec3 side = wheel.right() * Vector3::Dot(q, wheel.right());
    const Vec3 force = -Vector3::ProjectOnPlane(side, wheelHit.normal) / engine::Time::fixedDeltaTime() *
                       body.mass() * kWheelShare * FrictionCoefficient * factor;
    body.AddForceAtPosition(force, m);
}

}  // namespace Torvik
