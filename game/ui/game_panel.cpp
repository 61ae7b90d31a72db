#include "game/ui/game_panel.h"

#include <string>

#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/ui/saved_level.h"

namespace Vorn::Managers::Menu {

using Events::EventManager;

namespace {
void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects) object.Checked().SetActive(active);
}
}  // namespace

void GamePanel::Initialize() {
    PanelManager::Initialize();
    Appear(nullptr);
    MainManager::Instance()->EventManager()->Register(
        EventTypes::LevelLoaded, EventManager::SimpleCallback(this, &GamePanel::LevelLoaded), false);
}

void GamePanel::OpenMapObjects() { SetAll(MapSceneObjects, true); }

void GamePanel::LevelLoaded(Events::EventArgs*) {
    const int32_t counter = SavedLevelCounter();
    if (levelText) levelText->SetText(LevelLabel(counter + 1));
    if (nextLevelText) nextLevelText->SetText(std::to_string(counter + 2));
    settingsButton.Checked().SetActive(true);
    SetButtons();
}

void GamePanel::SetButtons() {
    SetAll(MapSceneObjects, false);
    SetAll(LevelObjects, false);
    if (MainManager::Instance()->loadType == LoadType::Level) SetAll(LevelObjects, true);
}

}  // namespace Vorn::Managers::Menu
