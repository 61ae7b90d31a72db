#pragma once
// VehicleEngineRevs: turns a raycast car's road speed into the revs of the engine sound on its object.
// The speed fraction is split into gears of equal share; within each gear the revs climb from a
// little above idle to near the red line, and each change of gear holds the sound's shift for a moment.
// Off the throttle the revs sink towards what the road speed alone would give.
#include <cstdint>

#include "engine/audio/engine_sound_synth.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace Torvik {

class PallornVehicleController;

class VehicleEngineRevs : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::EngineSoundSynth> engineSound;
    engine::Ref<PallornVehicleController> car;
    float carMaxRPM = 7000.0f;
    int32_t NoOfGears = 5;
    // Seconds a shift holds the sound's shifting flag.
    float shiftTime = 0.2f;
    // How quickly (per second) the revs follow their target.
    float revResponse = 6.0f;

    int32_t Gear() const { return gear; }
    float TargetRPM() const { return targetRPM; }

protected:
    void Start() override;
    void Update() override;

private:
    int32_t gear = 0;
    float targetRPM = 0.0f;
    float shiftLeft = 0.0f;
};

}  // namespace Torvik
