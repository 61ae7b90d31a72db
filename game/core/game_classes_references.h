#pragma once
// GameClassesReferences: the current level's main race objects, reached through Instance by every race
// component. It must be the first initialisable object of a level. It also sees that the level's end,
// whether the race was won, lost or left, brings the game back to full speed.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/spline/spline_computer.h"
#include "game/camera/camera_master.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"
#include "game/race/enemy_ai_system.h"
#include "game/race/level_info.h"
#include "game/race/player_component_infos.h"

class GameClassesReferences : public engine::Behaviour, public IInitializable {
public:
    // The registry of the level being played; it moves on only once the previous one is destroyed.
    static inline engine::Ref<GameClassesReferences> Instance;

    engine::Ref<::LevelInfo> LevelInfo;
    engine::Ref<::PlayerComponentInfos> PlayerComponentInfos;
    engine::Ref<::CameraMaster> CameraMaster;
    engine::Ref<engine::SplineComputer> TrackSpline;
    engine::Ref<::EnemyAISystem> EnemyAISystem;

    void Initialize() override;
    void MakeInstance();
    // Whether Initialize has announced the start tutorial. The level's tutorial controller comes later
    // in the level and so misses the announcement; it asks here instead.
    bool OpenedStartTutorial() const { return openedStartTutorial; }

private:
    void LevelOver(Vorn::Managers::Events::EventArgs* args);

    bool openedStartTutorial = false;
};
