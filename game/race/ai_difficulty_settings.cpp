/*
 * Reads a level's opponent speeds and balancing stages from asset fields and deals them out in
 * order through two independent cursors. The cursors live in the shared settings object, so each
 * caller's request moves the position for the next one, until Reset rewinds both.
 */
#include "game/race/ai_difficulty_settings.h"

#include <algorithm>

#include "engine/core/errors.h"

void EnemyStartDatas::Describe(engine::AssetFields& f) {
    f.Required("MaxSpeed", MaxSpeed);
    f.Required("Acceleration", Acceleration);
}

void SpeedChangeData::Describe(engine::AssetFields& f) {
    f.Required("TargetPercent", TargetPercent);
    f.Field("NextEnemyReductionSpeed", NextEnemyReductionSpeed);
    f.Field("NextEnemyAppendAcceleration", NextEnemyAppendAcceleration);
    f.Field("NextAffectedEnemyCount", NextAffectedEnemyCount);
    f.Field("BackEnemyAppendSpeed", BackEnemyAppendSpeed);
    f.Field("BackEnemyAppendAcceleration", BackEnemyAppendAcceleration);
    f.Field("BackAffectedEnemyCount", BackAffectedEnemyCount);
}

void AIDifficultySettings::Describe(engine::AssetFields& f) {
    f.Required("EnemyStartSpeedDatas", EnemyStartSpeedDatas);
    f.Required("SpeedChangeDatas", SpeedChangeDatas);
}

void AIDifficultySettings::OnLoaded() {
    if (EnemyStartSpeedDatas.empty()) throw engine::ArgumentError("EnemyStartSpeedDatas needs at least one record");
    if (SpeedChangeDatas.empty()) throw engine::ArgumentError("SpeedChangeDatas needs at least one stage");
}

void AIDifficultySettings::Reset() {
    // The getters increment before they read, so -1 makes the next call return entry 0.
    counters = -1;
    activeStages = -1;
}

EnemyStartDatas AIDifficultySettings::GetEnemyStartDatas() {
    if (EnemyStartSpeedDatas.empty()) throw engine::IndexError("the difficulty settings hold no speed records");
    ++counters;
    // With 3 records, successive calls return entries 0, 1, 2, 2, 2. An empty list has to be
    // refused above, since size() - 1 would wrap round to a huge index.
    return EnemyStartSpeedDatas[std::min<size_t>(counters, EnemyStartSpeedDatas.size() - 1)];
}

SpeedChangeData AIDifficultySettings::GetSpeedChangeData() {
    if (SpeedChangeDatas.empty()) throw engine::IndexError("the difficulty settings hold no stages");
    // Keeps counting past the end although the index is clamped; AIDifficultyChangeSystem compares
    // this count with the list size to notice that the stages are used up.
    ++activeStages;
    return SpeedChangeDatas[std::min<size_t>(activeStages, SpeedChangeDatas.size() - 1)];
}
