/*
 * Labels the win and fail panels with a level as they open, and turns their buttons into the next
 * scene load. The win panel relies on the counter caught at the race start, while the fail panel
 * reads the saved one on opening.
 */
#include "game/ui/result_panels.h"

#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/events/event_runner.h"
#include "game/ui/saved_level.h"

namespace Vorn::Managers::Menu {

void WinPanel::Initialize() {
    PanelManager::Initialize();
    MainManager::Instance()->EventManager().Register(
        EventTypes::LevelStart, Events::EventManager::SimpleCallback(this, &WinPanel::LevelStart), false);
}

void WinPanel::LevelStart(Events::EventArgs* args) {
    auto* counter = dynamic_cast<Events::IntArgs*>(args);
    // The cast also yields null for null arguments, so either case falls back to the saved
    // counter.
    raceLevelCounter = counter ? counter->value : SavedLevelCounter();
}

void WinPanel::Appear(Events::EventArgs* eventArgs) {
    PanelManager::Appear(eventArgs);
    // A race start always comes first in the game; without one the saved counter is the best guess.
    const int32_t counter = raceLevelCounter >= 0 ? raceLevelCounter : SavedLevelCounter();
    levelText.Checked().SetText(RaceLevelLabel(counter));
}

void WinPanel::HandleNextLevel() {
    // The panel is told to disappear before the load is requested; a win passes true, a restart
    // false.
    Disappear();
    Events::EventRunner::LoadSceneStart(true);
}

void FailPanel::Appear(Events::EventArgs* eventArgs) {
    PanelManager::Appear(eventArgs);
    levelText.Checked().SetText(RaceLevelLabel(SavedLevelCounter()));
}

void FailPanel::HandleRestartButton() {
    Disappear();
    Events::EventRunner::LoadSceneStart(false);
}

}  // namespace Vorn::Managers::Menu
