#pragma once
// The difficulty of a level: the opponents' base speeds and the balancing stages of the race.
#include <cstdint>
#include <vector>

#include "engine/assets/assets.h"

struct EnemyStartDatas {
    float MaxSpeed = 0.0f;
    float Acceleration = 0.0f;

    void Describe(engine::AssetFields& f);
};

struct SpeedChangeData {
    float TargetPercent = 0.0f;
    float NextEnemyReductionSpeed = 0.0f;
    float NextEnemyAppendAcceleration = 0.0f;
    int32_t NextAffectedEnemyCount = -1;
    float BackEnemyAppendSpeed = 0.0f;
    float BackEnemyAppendAcceleration = 0.0f;
    int32_t BackAffectedEnemyCount = -1;

    void Describe(engine::AssetFields& f);
};

class AIDifficultySettings : public engine::DataAsset {
    VELLOX_DATA_ASSET(AIDifficultySettings)
public:
    std::vector<EnemyStartDatas> EnemyStartSpeedDatas;
    std::vector<SpeedChangeData> SpeedChangeDatas;
    // Run-time positions in the two lists; not part of the designers' data.
    int32_t counters = -1;
    int32_t activeStages = -1;

    void Describe(engine::AssetFields& f) override;
    // Both lists must hold at least one entry.
    void OnLoaded() override;

    void Reset();
    // The next speed record; once the list is used up, the last one again.
    EnemyStartDatas GetEnemyStartDatas();
    // The next stage; once the list is used up, the last one again.
    SpeedChangeData GetSpeedChangeData();
};
