#pragma once
// GamePanel: the in-game panel: the level number, the settings button and two groups of scene objects,
// one shown while a level is played and one while the chapter map is on screen.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/ui/panel_manager.h"

namespace Vorn::Managers::Menu {

class GamePanel : public PanelManager {
public:
    std::vector<engine::Ref<engine::GameObject>> MapSceneObjects;
    std::vector<engine::Ref<engine::GameObject>> LevelObjects;
    engine::Ref<engine::GameObject> settingsButton;
    engine::Ref<engine::Text> levelText;      // may be none
    engine::Ref<engine::Text> nextLevelText;  // may be none

    void Initialize() override;
    void OpenMapObjects();
    void LevelLoaded(Events::EventArgs* args);
    void SetButtons();
};

}  // namespace Vorn::Managers::Menu
