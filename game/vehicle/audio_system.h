#pragma once
// AudioSystem: the engine of a raycast car grows loud under throttle and settles to half volume off
// it, a step at a time so that pressing and lifting never click.
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound_synth.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace Torvik {

class GearSystem;
class PallornVehicleController;

class AudioSystem : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::EngineSoundSynth> engineSound;
    // Kept with the car's sounds; nothing plays them here.
    engine::Ref<engine::AudioSource> GearSound;
    float minPitch = 0.0f;
    float maxPitch = 0.0f;

    engine::Ref<Torvik::GearSystem> gearSystem;
    // The car on the same object, found before the first frame.
    engine::Ref<Torvik::PallornVehicleController> PallornVehicleController;

    static constexpr float kThrottleVolume = 1.0f;
    static constexpr float kIdleVolume = 0.5f;
    // The most the volume moves in one physics step.
    static constexpr float kVolumeStep = 0.01f;

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace Torvik
