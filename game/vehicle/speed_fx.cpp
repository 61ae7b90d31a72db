/*
 * Turns each PlayerSpeed event into a smoothed simulation speed for the speed lines. Initialize
 * has to come first, as it fetches the player data and registers the listener. SetSpeedFx then
 * eases simTime towards its target, and play remembers the current state so that the system is
 * started or stopped just when simTime crosses the limit.
 */
#include "game/vehicle/speed_fx.h"

#include "engine/core/errors.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_data.h"

namespace {
// Below this speed there are no lines.
constexpr float kMinSpeed = 10.0f;
// Simulation speed at the top speed over kMinSpeed.
constexpr float kTopSimulationSpeed = 5.0f;
// Below this simulation speed the lines stop, and those out leave at kLeavingSpeed.
constexpr float kStopSimTime = 0.3f;
constexpr float kLeavingSpeed = 2.0f;
}  // namespace

void SpeedFx::Initialize() {
    playerData = GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked().PlayerData;
    using Vorn::Managers::Events::EventManager;
    Vorn::Managers::MainManager::Instance()->EventManager().Register(
        EventTypes::PlayerSpeed, EventManager::SimpleCallback(this, &SpeedFx::SetSpeedFx), true);
    // The result is unused; the call makes a missing effect fail here instead of at the first
    // event.
    fx.Checked();
}

void SpeedFx::SetSpeedFx(EventArgs* args) {
    auto* speed = dynamic_cast<Vorn::Managers::Events::FloatArgs*>(args);
    if (!speed) throw engine::NullReferenceError("PlayerSpeed came without a FloatArgs");
    if (!playerData) throw engine::NullReferenceError("SpeedFx has no PlayerData");
    const float v = speed->value;
    // With a MaxSpeed of 40, a speed of 30 gives 20 / 40 x 5 = 2.5.
    const float target = v > kMinSpeed ? (v - kMinSpeed) / playerData->MaxSpeed * kTopSimulationSpeed : 0.0f;
    // Closes a share of the gap equal to the fixed step: at 0.02, a gap of 2.5 shrinks by 0.05.
    simTime += (target - simTime) * engine::Mathf::Clamp01(engine::Time::fixedDeltaTime());

    engine::ParticleSystem& system = fx.Checked();
    if (simTime < kStopSimTime) {
        if (play) {
            play = false;
            system.Stop();
            system.main.simulationSpeed = kLeavingSpeed;
        }
        // Leaves simulationSpeed alone, so the last lines keep their leaving speed.
        return;
    }
    system.main.simulationSpeed = simTime;
    if (!play) {
        play = true;
        system.Play();
    }
}
