#pragma once
// The result panels: each shows the level number and has one button that starts the next load.
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/ui/panel_manager.h"

namespace Vorn::Managers::Menu {

class WinPanel : public PanelManager {
public:
    engine::Ref<engine::Text> levelText;

    // Shows the counter as saved when the panel opens: after a delayed opening the win has already
    // advanced it, so that is the number of the level just won.
    void Appear(Events::EventArgs* eventArgs) override;
    void HandleNextLevel();
};

class FailPanel : public PanelManager {
public:
    engine::Ref<engine::Text> levelText;

    // A failed level has not advanced the counter: counter + 1 is the level just played.
    void Appear(Events::EventArgs* eventArgs) override;
    void HandleRestartButton();
};

}  // namespace Vorn::Managers::Menu
