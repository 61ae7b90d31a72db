#pragma once
// MainMenu: the chapter map's own panel: the place's name and level, and the play button that the map
// holds back while it shows a step.
#include <string>

#include "engine/core/ref.h"
#include "engine/sched/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/initializable.h"
#include "game/ui/panel_manager.h"

namespace Kavrel::Menu {

class MainMenu : public Vorn::Managers::Menu::PanelManager, public IInitializable {
public:
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::GameObject> levelPanel;
    engine::Ref<engine::Text> levelT;

    void Initialize() override { PanelManager::Initialize(); }
    void SetLevel(const std::string& neighborhoodName, int32_t level, bool animate);
    void SetPlayButton(bool active);
    void Play() {}
    void Settings() {}
    void CurrentLocation() {}

private:
    engine::Tween _punchTween;
    engine::Tween _locationTween;
    bool _isExpanded = false;
};

}  // namespace Kavrel::Menu
