#pragma once
// TutorialPanel: the control hint shown while a level waits for its first touch. It shows the page of
// the configured control scheme, goes away when the level starts and is back for the next level.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/core/editor_game_settings.h"
#include "game/ui/panel_manager.h"

class TutorialPanel : public Vorn::Managers::Menu::PanelManager {
public:
    // One page per control scheme, in the order of ControllerType without None.
    std::vector<engine::Ref<engine::GameObject>> tutorialPanels;
    int32_t tutorialId = -1;

    ::ControllerType controllerType() const;

    void Initialize() override;

private:
    // These switch the object directly: no fade, the alpha stays as it was.
    void LevelStart(Vorn::Managers::Events::EventArgs* args);
    void ShowAgain(Vorn::Managers::Events::EventArgs* args);
};
