#include "game/core/game_classes_references.h"

#include "engine/core/find_objects.h"
#include "game/events/event_manager.h"
#include "game/core/main_manager.h"
#include "game/race/ai_difficulty_settings.h"

void GameClassesReferences::Initialize() {
    TrackSpline = engine::FindObjectOfType<engine::SplineComputer>();
    LevelInfo = engine::FindObjectOfType<::LevelInfo>();
    ::AIDifficultySettings* difficulty = LevelInfo.Checked().AIDifficultySettings;
    if (!difficulty) throw engine::NullReferenceError("the level's LevelInfo has no difficulty settings");
    // The asset outlives the level: its stages start again for every level.
    difficulty->counters = -1;
    difficulty->activeStages = -1;
    Vorn::Managers::Events::EventManager& events = Vorn::Managers::MainManager::Instance()->EventManager();
    openedStartTutorial = true;
    events.InvokeEvent(EventTypes::StartTutorialOpen, nullptr);
    MakeInstance();
}

void GameClassesReferences::MakeInstance() {
    if (!Instance) Instance = this;
}
