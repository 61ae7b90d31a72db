/*
 * Compares the player's spline percent with the waiting stage each frame and, once it is reached,
 * hands that stage's changes to nearby opponents' AIMoveControllers and fetches the next stage.
 * Update leads to CheckPlayerPercent, then PlayerCheckPonit, which applies before it advances.
 * When the stages run out, gameActive goes false and the checks stop.
 */
#include "game/race/ai_difficulty_change_system.h"

#include "engine/core/log.h"
#include "game/core/game_classes_references.h"
#include "game/race/ai_move_controller.h"
#include "game/race/driver_info.h"
#include "game/race/enemy_ai_system.h"

namespace {

// A count of -1 reaches every opponent on that side.
int32_t Reach(int32_t count) { return count == -1 ? 99 : count; }

}  // namespace

void AIDifficultyChangeSystem::Initialize() {
    GameClassesReferences& level = GameClassesReferences::Instance.Checked();
    playerDriveInfo = level.PlayerComponentInfos.Checked().PlayerDriverInfo;
    enemyDriveInfos = level.EnemyAISystem.Checked().EnemyDriverInfos;
    GetSpeedChangeData();
    // Set last, because GetSpeedChangeData may clear the flag.
    gameActive = true;
}

void AIDifficultyChangeSystem::GetSpeedChangeData() {
    ::AIDifficultySettings* settings =
        GameClassesReferences::Instance.Checked().LevelInfo.Checked().AIDifficultySettings;
    if (!settings) throw engine::NullReferenceError("the level's LevelInfo has no difficulty settings");
    const ::SpeedChangeData next = settings->GetSpeedChangeData();
    // Past the end of the list the settings hand out the last stage again: the very record now held.
    const bool repeated =
        SpeedChangeData && settings->activeStages >= static_cast<int32_t>(settings->SpeedChangeDatas.size());
    // With 3 stages the fetches leave activeStages at 0, 1, 2 and then 3; at 3 >= 3 the stage held
    // has already fired, and firing it again every frame is avoided by stopping here.
    if (repeated) {
        gameActive = false;
        return;
    }
    SpeedChangeData = next;
}

void AIDifficultyChangeSystem::Update() {
    if (gameActive) CheckPlayerPercent();
}

void AIDifficultyChangeSystem::CheckPlayerPercent() {
    if (!SpeedChangeData) return;
    const DriverInfo& player = playerDriveInfo.Checked();
    // Until the player's car has been projected onto the track there is no percent to compare.
    if (!player.SplineInfos) return;
    if (player.SplineInfos->percent >= SpeedChangeData->TargetPercent) {
        engine::Log::Info("PlayerCheckPonit1");
        PlayerCheckPonit();
    }
}

void AIDifficultyChangeSystem::PlayerCheckPonit() {
    engine::Log::Info("PlayerCheckPonit2");
    // The order matters: fetching first would replace the stage that has just been reached before
    // its values were applied.
    AppendSpeedValues();
    GetSpeedChangeData();
}

void AIDifficultyChangeSystem::AppendSpeedValues() {
    if (!SpeedChangeData) return;
    const ::SpeedChangeData& stage = *SpeedChangeData;
    const int32_t place = playerDriveInfo.Checked().Placement;
    const int32_t ahead = Reach(stage.NextAffectedEnemyCount);
    const int32_t behind = Reach(stage.BackAffectedEnemyCount);
    for (const engine::Ref<DriverInfo>& enemy : enemyDriveInfos) {
        DriverInfo* info = enemy.Get();
        if (!info) continue;
        AIMoveController* driver = info->AIMoveController.Get();
        if (!driver) continue;
        const int32_t e = info->Placement;
        // A lower place number is further ahead. With the player in place 4, ahead 2 and behind 1,
        // places 2 and 3 get the Next values and place 5 the Back values; place 1 keeps whatever
        // an earlier stage gave it.
        if (e < place) {
            if (e >= place - ahead) {
                driver->SetAppendMaxSpeedAndAcceleration(stage.NextEnemyReductionSpeed,
                                                         stage.NextEnemyAppendAcceleration);
            }
        } else if (e <= place + behind) {
            // The setter overwrites, so stages replace one another's changes and do not add up.
            driver->SetAppendMaxSpeedAndAcceleration(stage.BackEnemyAppendSpeed,
                                                     stage.BackEnemyAppendAcceleration);
        }
    }
}
