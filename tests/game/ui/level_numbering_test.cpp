// One numbering on every panel of the booted game: the race display's, with "TUTORIAL" for the first two
// levels and "Level 1" for the level played at counter 2.
#include <gtest/gtest.h>

#include "booted_menu.h"
#include "engine/core/find_objects.h"
#include "engine/prefs/prefs.h"
#include "game/core/editor_game_settings.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_runner.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/ui/game_panel.h"
#include "game/ui/menu_manager.h"
#include "game/ui/player_race_info_ui.h"
#include "game/ui/result_panels.h"

namespace {

using Vorn::Managers::Events::EventRunner;

struct NumberingCase {
    int counter;
    const char* race;  // the race display, the game, win and fail panels
    const char* next;  // the game panel's next level
};

class LevelNumberingTest : public ui_test::BootedMenuTest,
                           public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(LevelNumberingTest, EveryPanelNamesTheLevelAsTheRaceDisplayDoes) {
    const NumberingCase& c = GetParam();
    engine::Prefs::SetInt("Level", c.counter);
    // A restart loads the level again, which reads the counter anew.
    Registry().loadType = Vorn::Managers::LoadType::Level;
    EventRunner::LevelRestart();
    world.RunSeconds(2.0);
    auto* display = engine::FindObjectOfType<PlayerRaceInfoUI>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->levelText->text(), c.race) << "the race display";
    EXPECT_EQ(Menu().GamePanel()->levelText->text(), c.race) << "the game panel";
    EXPECT_EQ(Menu().GamePanel()->nextLevelText->text(), c.next) << "the game panel's next level";

    // A place off the podium leaves the counter, so the fail panel may name the same level.
    GameClassesReferences::Instance->PlayerComponentInfos->PlayerDriverInfo->SetPlacement(5, "");
    EventRunner::LevelStart();
    EventRunner::LevelSuccess();
    world.RunSeconds(Registry().EditorGameSettings()->successPanelAppearTime + 0.5);
    auto& win = static_cast<Vorn::Managers::Menu::WinPanel&>(*Menu().SuccessPanel());
    EXPECT_EQ(win.levelText->text(), c.race) << "the win panel";
    auto& fail = static_cast<Vorn::Managers::Menu::FailPanel&>(*Menu().FailPanel());
    fail.Appear(nullptr);
    EXPECT_EQ(fail.levelText->text(), c.race) << "the fail panel";
}

INSTANTIATE_TEST_SUITE_P(Counters, LevelNumberingTest,
                         ::testing::Values(NumberingCase{0, "TUTORIAL", "TUTORIAL"},
                                           NumberingCase{1, "TUTORIAL", "1"},
                                           NumberingCase{2, "Level 1", "2"},
                                           NumberingCase{10, "Level 9", "10"}));

}  // namespace
