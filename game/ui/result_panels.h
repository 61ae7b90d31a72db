#pragma once
// The result panels: each shows the level number and has one button that starts the next load.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/ui/panel_manager.h"

namespace Vorn::Managers::Menu {

class WinPanel : public PanelManager {
public:
    engine::Ref<engine::Text> levelText;

    // Also follows the starts of the races, whose level the panel names.
    void Initialize() override;
    // Names the level just raced as the race display named it: from the level counter as it stood when
    // the race started. The saved counter cannot tell it: a podium has moved it on by the time the
    // panel opens, a lower place has not.
    void Appear(Events::EventArgs* eventArgs) override;
    void HandleNextLevel();

private:
    void LevelStart(Events::EventArgs* args);

    // The counter at the latest race start; -1 before the first one.
    int32_t raceLevelCounter = -1;
};

class FailPanel : public PanelManager {
public:
    engine::Ref<engine::Text> levelText;

    // A failed level has not advanced the counter: the saved one names the level just played.
    void Appear(Events::EventArgs* eventArgs) override;
    void HandleRestartButton();
};

}  // namespace Vorn::Managers::Menu
