/*
 * Derives a gear and target revs from the car's forward speed each frame and eases the sound's
 * revs towards them. Start fills the references the designer left empty and hands over the rev
 * limit; Update does nothing while either is missing. The gear and the shift timer carry over
 * between frames, which is how a change of gear is noticed.
 */
#include "game/vehicle/vehicle_engine_revs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "game/vehicle/pallorn_vehicle_controller.h"

namespace Torvik {

namespace {
constexpr float kThrottleDeadZone = 0.1f;
// Each gear spans this share of the rev range above idle, from its floor up.
constexpr float kGearFloor = 0.35f;
// A car moving backwards faster than this under reverse throttle whines.
constexpr float kReversingSpeed = 0.5f;
}  // namespace

void VehicleEngineRevs::Start() {
    if (!engineSound) engineSound = GetComponent<engine::EngineSoundSynth>();
    if (!car) car = GetComponent<PallornVehicleController>();
    if (engine::EngineSoundSynth* sound = engineSound.Get()) sound->maxRPMLimit = carMaxRPM;
}

void VehicleEngineRevs::Update() {
    engine::EngineSoundSynth* sound = engineSound.Get();
    const PallornVehicleController* vehicle = car.Get();
    if (!sound || !vehicle) return;
    const float speed = std::abs(vehicle->localVehicleVelocity.z);
    const float fraction = engine::Mathf::Clamp01(speed / vehicle->MaxSpeed);
    const auto gears = static_cast<float>(std::max(NoOfGears, 1));
    // With five gears, a fraction of 0.5 gives 2.5, so gear 2. At full speed the cap keeps gear 4
    // instead of opening a sixth.
    const auto newGear = static_cast<int32_t>(std::min(fraction * gears, gears - 1.0f));
    if (newGear != gear) shiftLeft = shiftTime;
    gear = newGear;
    // The frame that changes gear already counts: 0.2 becomes 0.18 after a frame of 0.02.
    shiftLeft = std::max(0.0f, shiftLeft - engine::Time::deltaTime());

    const bool pressing = std::abs(vehicle->accelerationInput) > kThrottleDeadZone;
    // How far through the gear the car is: 2.5 in gear 2 gives 0.5, and full speed gives 1.
    float within = fraction * gears - static_cast<float>(gear);
    // A spinning wheel under throttle revs the engine beyond what the road gives.
    if (pressing && vehicle->vehicleIsGrounded) within = std::max(within, 0.6f);
    const float idle = sound->idleRPM;
    // With an idle of 1000, a limit of 7000 and half a gear, this is 1000 + 6000 x 0.675 = 5050.
    targetRPM = idle + (carMaxRPM - idle) * (kGearFloor + (1.0f - kGearFloor) * within);
    if (!pressing && speed < 1.0f) targetRPM = idle;
    // The clamp keeps a long frame from overshooting the target: 0.25 s x 6 would be 1.5.
    sound->engineCurrentRPM += (targetRPM - sound->engineCurrentRPM) *
                               engine::Mathf::Clamp01(engine::Time::deltaTime() * revResponse);
    sound->carMaxSpeed = vehicle->MaxSpeed;
    sound->carCurrentSpeed = speed;
    sound->isShifting = shiftLeft > 0.0f;
    // The pedal counts as released while a shift is held.
    sound->gasPedalPressing = pressing && !sound->isShifting;
    sound->isReversing =
        vehicle->accelerationInput < -kThrottleDeadZone && vehicle->localVehicleVelocity.z < -kReversingSpeed;
}

}  // namespace Torvik
