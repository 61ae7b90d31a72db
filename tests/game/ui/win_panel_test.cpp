// The win panel of the booted game naming the level just raced, whether the race moved the level counter
// on or not, and whether the panel opens at once or after its delay.
#include <gtest/gtest.h>

#include <string>

#include "booted_menu.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/core/editor_game_settings.h"
#include "game/core/game_classes_references.h"
#include "game/events/event_runner.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/ui/result_panels.h"

namespace {

using Vorn::Managers::Events::EventRunner;

struct WinCase {
    int counter;  // saved when the race starts
    int place;
    float delay;  // before the panel opens
    const char* shown;
    int counterAfter;
};

class WinPanelTest : public ui_test::BootedMenuTest, public ::testing::WithParamInterface<WinCase> {
protected:
    Vorn::Managers::Menu::WinPanel& Win() {
        return static_cast<Vorn::Managers::Menu::WinPanel&>(*Menu().SuccessPanel());
    }
    void Race(int place) {
        GameClassesReferences::Instance->PlayerComponentInfos->PlayerDriverInfo->SetPlacement(place, "");
        EventRunner::LevelStart();
        EventRunner::LevelSuccess();
        world.RunSeconds(Registry().EditorGameSettings()->successPanelAppearTime + 0.5);
    }
};

TEST_P(WinPanelTest, NamesTheLevelJustRacedAsTheRaceDisplayDid) {
    const WinCase& c = GetParam();
    engine::Prefs::SetInt("Level", c.counter);
    Registry().EditorGameSettings()->successPanelAppearTime = c.delay;
    Race(c.place);
    ASSERT_TRUE(Win().gameObject().activeSelf());
    EXPECT_EQ(Win().levelText->text(), c.shown);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), c.counterAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Races, WinPanelTest,
    ::testing::Values(WinCase{0, 1, 2.5f, "TUTORIAL", 1}, WinCase{0, 1, 0.0f, "TUTORIAL", 1},
                      WinCase{0, 5, 2.5f, "TUTORIAL", 0}, WinCase{2, 5, 0.0f, "Level 1", 2},
                      WinCase{2, 1, 0.0f, "Level 1", 3}, WinCase{13, 4, 2.5f, "Level 12", 13},
                      WinCase{13, 3, 2.5f, "Level 12", 14}));

using WinPanelReplayTest = ui_test::BootedMenuTest;

// A lost race is played again (below a counter of 2 the level itself, not the map, comes next): the
// second finish is the same level, and the win after it names it too.
TEST_F(WinPanelReplayTest, ALevelPlayedAgainAfterALostRaceKeepsItsNumber) {
    engine::Prefs::SetInt("Level", 1);
    auto& win = static_cast<Vorn::Managers::Menu::WinPanel&>(*Menu().SuccessPanel());
    for (int place : {6, 5, 2}) {
        ASSERT_TRUE(GameClassesReferences::Instance) << "before the race at place " << place;
        GameClassesReferences::Instance->PlayerComponentInfos->PlayerDriverInfo->SetPlacement(place, "");
        EventRunner::LevelStart();
        EventRunner::LevelSuccess();
        world.RunSeconds(Registry().EditorGameSettings()->successPanelAppearTime + 0.5);
        // The last race moves the counter on to the first numbered level; the panel names the one raced.
        EXPECT_EQ(win.levelText->text(), "TUTORIAL") << "place " << place;
        EventRunner::LevelRestart();
        world.RunSeconds(2.0);
    }
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 2);
}

}  // namespace
