#pragma once
// PlacementPanel: the results table shown after the finish, on the persistent menu canvas. It records the
// player's place at LevelSuccess, fills and shows the table when the finish show room asks for it, and
// turns invisible at once on the next level load. Every place gets a name and a time, in the order of
// the places: the player's row reads "<place>.YOU" with the player's race time, the others take the
// opponents' names in turn from a random start and the opponents' own times, fastest first; a car still
// racing when the table opens shows an estimate, in a lighter colour. A place of 3 or better shows the
// win decoration, any other the lose one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/core/initializable.h"
#include "game/ui/panel_manager.h"
#include "game/ui/race_clock.h"

// One row of the table.
class PlacementRankPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Time;
    engine::Color FinishedColor{1.0f, 1.0f, 1.0f, 1.0f};
    // An estimated time reads lighter than a real one.
    engine::Color EstimatedColor{1.0f, 1.0f, 1.0f, 0.55f};

    void SetPanel(const std::string& name, const std::string& time, bool estimated = false);
};

// "m:ss.hh": minutes, then seconds and hundredths, rounded to the nearest hundredth (61.5 reads
// "1:01.50"). A negative or non-finite time reads "0:00.00"; one past 99 minutes reads "99:59.99".
std::string FormatRaceTime(float seconds);

class PlacementPanel : public Vorn::Managers::Menu::PanelManager, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;
    using RaceTime = Vorn::Managers::Menu::RaceTime;

    int32_t PlayerRank = 0;
    // The player's race time in whole seconds at the finish.
    int32_t PlayerTime = 0;
    std::vector<engine::Ref<PlacementRankPanel>> PlacementRankPanels;  // row 0 is the first place
    std::vector<engine::Ref<engine::GameObject>> WinObject;
    std::vector<engine::Ref<engine::GameObject>> LoseObject;
    std::vector<std::string> Names;

    // Registers its listeners for the whole run: call it once.
    void Initialize() override;
    void LevelSuccess(EventArgs* args);
    void ClosePanel(EventArgs* args);
    // Reads the level's race clock as it stands.
    void PlacementUIOpen(EventArgs* args);

    // `opponents` fastest first; they fill the rows above and below the player's in that order.
    // InvalidOperationError without a single name. A place beyond the last row leaves the player out of
    // the table; rows without a car stay empty.
    void SetPanel(int32_t playerRank, RaceTime player, const std::vector<RaceTime>& opponents);
    void SetWinLose(int32_t playerRank);
};
