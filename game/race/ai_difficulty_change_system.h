#pragma once
// AIDifficultyChangeSystem: the rubber band of the race. When the player has covered the fraction of the
// track that the waiting stage names, the opponents just ahead of the player and those just behind get
// that stage's speed and acceleration changes; the stages fire in order, one per frame at most.
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/core/initializable.h"
#include "game/race/ai_difficulty_settings.h"

class DriverInfo;

class AIDifficultyChangeSystem : public engine::Behaviour, public IInitializable {
public:
    // The stage now waiting to fire; none before Initialize.
    std::optional<::SpeedChangeData> SpeedChangeData;

    // Needs the opponents' system to be initialised first: it takes their DriverInfos from it.
    void Initialize() override;
    void GetSpeedChangeData();
    void CheckPlayerPercent();
    void PlayerCheckPonit();
    void AppendSpeedValues();

    bool IsGameActive() const { return gameActive; }

protected:
    void Update() override;

private:
    bool gameActive = false;
    engine::Ref<DriverInfo> playerDriveInfo;
    std::vector<engine::Ref<DriverInfo>> enemyDriveInfos;
};
