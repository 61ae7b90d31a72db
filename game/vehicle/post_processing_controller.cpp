/*
 * Turns each player speed event into a blend weight for the post-process volume. Initialize takes
 * the player data and then registers the listener, which throws if that data is null.
 */
#include "game/vehicle/post_processing_controller.h"

#include "engine/core/errors.h"
#include "engine/core/math/mathf.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_data.h"

void PostProcessingController::Initialize() {
    playerData = GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked().PlayerData;
    using Vorn::Managers::Events::EventManager;
    Vorn::Managers::MainManager::Instance()->EventManager().Register(
        EventTypes::PlayerSpeed,
        EventManager::SimpleCallback(this, &PostProcessingController::PlayerSpeedChange), true);
}

void PostProcessingController::PlayerSpeedChange(EventArgs* args) {
    auto* speed = dynamic_cast<Vorn::Managers::Events::FloatArgs*>(args);
    if (!speed) throw engine::NullReferenceError("PlayerSpeed came without a FloatArgs");
    if (!playerData) throw engine::NullReferenceError("PostProcessingController has no PlayerData");
    // The range includes the boost, so with 150 plus 50 a speed of 100 gives 0.5 and 250 is
    // clamped to 1. A zero sum gives weight 0 instead of a division by zero.
    const float top = playerData->NossAppendSpeed + playerData->MaxSpeed;
    SpeedVolume.Checked().SetWeight(top == 0.0f ? 0.0f : engine::Mathf::Clamp01(speed->value / top));
}
