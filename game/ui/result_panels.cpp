#include "game/ui/result_panels.h"

#include "game/events/event_runner.h"
#include "game/ui/saved_level.h"

namespace Vorn::Managers::Menu {

void WinPanel::Appear(Events::EventArgs* eventArgs) {
    PanelManager::Appear(eventArgs);
    levelText.Checked().SetText(LevelLabel(SavedLevelCounter()));
}

void WinPanel::HandleNextLevel() {
    Disappear();
    Events::EventRunner::LoadSceneStart(true);
}

void FailPanel::Appear(Events::EventArgs* eventArgs) {
    PanelManager::Appear(eventArgs);
    levelText.Checked().SetText(LevelLabel(SavedLevelCounter() + 1));
}

void FailPanel::HandleRestartButton() {
    Disappear();
    Events::EventRunner::LoadSceneStart(false);
}

}  // namespace Vorn::Managers::Menu
