/*
 * Feeds the engine sound from the player car's speed and throttle. Initialize gathers the
 * collaborators, and until it completes Update does nothing. Each frame FollowCar writes to the
 * synth first and SimulateGearChange picks the gear second, so a shift begun in one frame reaches
 * the sound in the next. Both shift paths share changingGear, which a timer clears.
 */
#include "game/vehicle/set_rpm_from_car.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/sched/observable.h"
#include "game/core/game_classes_references.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_data.h"
#include "game/race/player_move_controller.h"
#include "game/vehicle/gear_system.h"

namespace {
// The revs follow their target at this rate per second.
constexpr float kRpmRate = 1.25f;
}  // namespace

void SetRPMFromCar::Initialize() {
    PlayerComponentInfos& infos = GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked();
    _carScript = infos.PlayerMoveController;
    playerData = infos.PlayerData;
    gearSystem = infos.GearSystem;
    res = GetComponent<engine::EngineSoundSynth>();
    engine::EngineSoundSynth& synth = res.Checked();
    if (!playerData) throw engine::NullReferenceError("the player's PlayerComponentInfos has no PlayerData");
    synth.maxRPMLimit = carMaxRPM - maxRPMSensity;
    synth.carMaxSpeed = TopSpeed();
    // Set last, so a throw above leaves Update idle rather than running on a null playerData.
    init = true;
}

float SetRPMFromCar::TopSpeed() const { return playerData->MaxSpeed + playerData->NossAppendSpeed; }

void SetRPMFromCar::Update() {
    if (!init) return;
    if (_carScript) FollowCar();
    SimulateGearChange();
}

void SetRPMFromCar::FollowCar() {
    engine::EngineSoundSynth& synth = res.Checked();
    const float carSpeed = gearSystem.Checked()._carSpeed;
    const float target = carMaxRPM * carSpeed / TopSpeed();
    // Closes a share of the gap each frame; the clamp stops a frame longer than 0.8 seconds from
    // overshooting the target.
    synth.engineCurrentRPM +=
        (target - synth.engineCurrentRPM) * engine::Mathf::Clamp01(engine::Time::deltaTime() * kRpmRate);
    synth.carCurrentSpeed = carSpeed;
    synth.isShifting = changingGear;

    const float input = _carScript->AccelerationInput;
    if (input >= gasPedalSensity) {
        if (ReleaseGasPedalAtShifting == ReleaseGasPedal::False) {
            synth.gasPedalPressing = true;
        } else {
            synth.gasPedalPressing = !changingGear;
            synth.isReversing = false;
        }
    } else if (input > -gasPedalSensity) {
        synth.gasPedalPressing = false;
        synth.isReversing = false;
    }
    // At or below the negative dead zone the flags are left alone: this car has no reverse.

    if (onoff == 0) {
        changingGear = true;
        StartShiftWait();
        onoff = 1;
    }
}

void SetRPMFromCar::SimulateGearChange() {
    // The magnitude is used, so a negative speed climbs through the gears as well.
    const float s = std::abs(gearSystem.Checked()._carSpeed / TopSpeed());
    const int32_t n = m_GearNum;
    // With 5 gears each spans 0.2 of the top speed: gear 2 drops below 0.4 and rises above 0.6.
    // The last gear, 4, has no way up.
    const float f = 1.0f / static_cast<float>(NoOfGears);
    if (n > 0 && s < f * static_cast<float>(n)) {
        m_GearNum = n - 1;
        changingGear = true;
        StartShiftWait();
    }
    // The up test uses the limit of the gear held when the step began.
    if (s > f * static_cast<float>(n + 1) && m_GearNum < NoOfGears - 1) {
        ++m_GearNum;
        changingGear = true;
        StartShiftWait();
    }
}

void SetRPMFromCar::StartShiftWait() {
    // Later shifts do not cancel an earlier wait: whichever ends first clears the flag.
    engine::Observable::Timer(waitAtShifting, [this] { changingGear = false; }).AddTo(*this);
}
