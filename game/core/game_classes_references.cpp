#include "game/core/game_classes_references.h"

#include "engine/core/find_objects.h"
#include "game/events/event_manager.h"
#include "game/core/main_manager.h"
#include "game/race/ai_difficulty_settings.h"
#include "game/utility/time_manager.h"

void GameClassesReferences::Initialize() {
    TrackSpline = engine::FindObjectOfType<engine::SplineComputer>();
    LevelInfo = engine::FindObjectOfType<::LevelInfo>();
    ::AIDifficultySettings* difficulty = LevelInfo.Checked().AIDifficultySettings;
    if (!difficulty) throw engine::NullReferenceError("the level's LevelInfo has no difficulty settings");
    // The asset outlives the level: its stages start again for every level.
    difficulty->counters = -1;
    difficulty->activeStages = -1;
    using Callback = Vorn::Managers::Events::EventManager::SimpleCallback;
    Vorn::Managers::Events::EventManager& events = Vorn::Managers::MainManager::Instance()->EventManager();
    // Not dropped at level end: the bus skips these once the level is gone.
    for (EventTypes end : {EventTypes::LevelSuccess, EventTypes::LevelFail, EventTypes::LevelFinish,
                           EventTypes::LevelRestart}) {
        events.Register(end, Callback(this, &GameClassesReferences::LevelOver), false);
    }
    openedStartTutorial = true;
    events.InvokeEvent(EventTypes::StartTutorialOpen, nullptr);
    MakeInstance();
}

void GameClassesReferences::LevelOver(Vorn::Managers::Events::EventArgs*) {
    // Whatever slowed this level's time down, the finish, the panels after it and the next level run at
    // full speed.
    TimeManager::EndSlowMotion();
}

void GameClassesReferences::MakeInstance() {
    if (!Instance) Instance = this;
}
