#pragma once
// PlacementPanel: the results table shown after the finish, on the persistent menu canvas. It records the
// player's place and time at LevelSuccess, fills and shows the table when the finish show room asks for
// it, and turns invisible at once on the next level load. Every place gets a name and a time: the
// player's row reads "<place>.YOU", the others take opponents' names in turn from a random start and
// times around the player's. A place of 3 or better shows the win decoration, any other the lose one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/core/initializable.h"
#include "game/ui/panel_manager.h"

// One row of the table.
class PlacementRankPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Time;

    void SetPanel(const std::string& name, const std::string& time);
};

class PlacementPanel : public Vorn::Managers::Menu::PanelManager, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;

    int32_t PlayerRank = 0;
    int32_t PlayerTime = 0;
    std::vector<engine::Ref<PlacementRankPanel>> PlacementRankPanels;  // row 0 is the first place
    std::vector<engine::Ref<engine::GameObject>> WinObject;
    std::vector<engine::Ref<engine::GameObject>> LoseObject;
    std::vector<std::string> Names;

    // Registers its listeners for the whole run: call it once.
    void Initialize() override;
    void LevelSuccess(EventArgs* args);
    void ClosePanel(EventArgs* args);
    void PlacementUIOpen(EventArgs* args);

    // InvalidOperationError without a single name. A place beyond the last row leaves the player out of
    // the table.
    void SetPanel(int32_t playerRank, int32_t playerTime);
    void SetWinLose(int32_t playerRank);
};
