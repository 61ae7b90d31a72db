/*
 * Each physics step nudges the engine synth's volume towards one of two levels, chosen by the size
 * of the car's throttle input, forward or reverse alike.
 */
#include "game/vehicle/audio_system.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "game/vehicle/gear_system.h"
#include "game/vehicle/pallorn_vehicle_controller.h"

namespace Torvik {

namespace {
constexpr float kThrottleDeadZone = 0.1f;
}  // namespace

void AudioSystem::Start() {
    gearSystem = GetComponent<Torvik::GearSystem>();
    PallornVehicleController = GetComponent<Torvik::PallornVehicleController>();
}

void AudioSystem::FixedUpdate() {
    engine::EngineSoundSynth* sound = engineSound.Get();
    const Torvik::PallornVehicleController* car = PallornVehicleController.Get();
    if (!sound || !car) return;
    const float target = std::abs(car->accelerationInput) > kThrottleDeadZone ? kThrottleVolume : kIdleVolume;
    const float gap = target - sound->volume;
    // The last step lands exactly on the target instead of swinging around it; 0.5 to 1.0 takes
    // about 50 physics steps.
    sound->volume =
        std::abs(gap) <= kVolumeStep ? target : sound->volume + (gap > 0.0f ? kVolumeStep : -kVolumeStep);
}

}  // namespace Torvik
