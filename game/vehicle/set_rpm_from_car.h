#pragma once
// SetRPMFromCar: drives the engine sound on its object from the player car. The revs follow the speed,
// the pedal follows the throttle, and the component shifts through gears of its own as the speed
// crosses each gear's share of the top speed; every shift holds the sound's shifting flag for a moment.
#include <cstdint>

#include "engine/audio/engine_sound_synth.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/core/initializable.h"

class PlayerMoveController;
class PlayerData;

namespace Torvik {
class GearSystem;
}

class SetRPMFromCar : public engine::Behaviour, public IInitializable {
public:
    enum class ReleaseGasPedal : int32_t {
        True = 0,   // the pedal is reported released while a shift is in progress
        False = 1,  // the pedal stays pressed through shifts
    };

    // Designer-set.
    ReleaseGasPedal ReleaseGasPedalAtShifting = ReleaseGasPedal::True;
    // The throttle's dead zone.
    float gasPedalSensity = 0.1f;
    float carMaxRPM = 7000.0f;
    // How far below carMaxRPM the sound's limit sits.
    float maxRPMSensity = 200.0f;
    int32_t NoOfGears = 5;
    // Seconds a shift lasts.
    float waitAtShifting = 0.2f;

    // NullReferenceError, after the collaborators are taken, when the object has no engine sound.
    void Initialize() override;

    int32_t GearNum() const { return m_GearNum; }
    bool ChangingGear() const { return changingGear; }
    engine::EngineSoundSynth* Synth() const { return res.Get(); }

protected:
    void Update() override;

private:
    void FollowCar();
    void SimulateGearChange();
    void StartShiftWait();
    float TopSpeed() const;

    engine::Ref<PlayerMoveController> _carScript;
    engine::Ref<engine::EngineSoundSynth> res;
    int32_t m_GearNum = 0;
    bool changingGear = false;
    // Whether the start-up shift has been made.
    int32_t onoff = 0;
    PlayerData* playerData = nullptr;
    engine::Ref<Torvik::GearSystem> gearSystem;
    bool init = false;
};
