#include "game/race/tutorial_controller.h"

#include "engine/core/game_object.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& hint, bool shown) {
    if (engine::GameObject* object = hint.Get()) object->SetActive(shown);
}

// The registry of the level this object belongs to, not the current Instance: while levels are
// exchanged, Instance may still be the level being left.
const GameClassesReferences* LevelReferences(const engine::GameObject& object) {
    const engine::GameObject* root = &object;
    while (root->parent()) root = root->parent();
    return root->GetComponentInChildren<GameClassesReferences>(true);
}

}  // namespace

void TutorialController::Initialize() {
    using Callback = Vorn::Managers::Events::EventManager::SimpleCallback;
    auto& bus = Vorn::Managers::MainManager::Instance()->EventManager();
    // Not dropped at level end: the bus skips these once the level's objects are gone.
    bus.Register(EventTypes::LevelLoaded, Callback(this, &TutorialController::LevelLoaded), false);
    bus.Register(EventTypes::StartTutorialOpen, Callback(this, &TutorialController::StartTutorialOpen), false);
    bus.Register(EventTypes::NosTutorialOpen, Callback(this, &TutorialController::NosTutorialOpen), false);
    bus.Register(EventTypes::NosTutorialClose, Callback(this, &TutorialController::NosTutorialClose), false);
    bus.Register(EventTypes::LevelStart, Callback(this, &TutorialController::LevelStart), false);
    bus.Register(EventTypes::LevelSuccess, Callback(this, &TutorialController::RaceOver), false);
    bus.Register(EventTypes::LevelFail, Callback(this, &TutorialController::RaceOver), false);
    // The level's references initialise first and announce the start tutorial before this controller
    // listens; it catches up here. The race cannot have started yet: that waits for the level's passes.
    const GameClassesReferences* references = LevelReferences(gameObject());
    if (references && references->OpenedStartTutorial()) StartTutorialOpen(nullptr);
}

void TutorialController::LevelLoaded(EventArgs*) {
    Show(SwerveTutorial, false);
    Show(NosTutorial, false);
}

void TutorialController::StartTutorialOpen(EventArgs*) { Show(SwerveTutorial, true); }
void TutorialController::NosTutorialOpen(EventArgs*) { Show(NosTutorial, true); }
void TutorialController::NosTutorialClose(EventArgs*) { Show(NosTutorial, false); }
void TutorialController::LevelStart(EventArgs*) { Show(SwerveTutorial, false); }

void TutorialController::RaceOver(EventArgs*) {
    Show(SwerveTutorial, false);
    Show(NosTutorial, false);
}
