// The menu canvas of the manager scene carrying the player from one race to the next, pressed through
// the real pointer path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "booted_menu.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/editor_game_settings.h"
#include "game/core/game_classes_references.h"
#include "game/events/event_runner.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/ui/game_panel.h"
#include "game/ui/loading_panel.h"
#include "game/ui/result_panels.h"
#include "game/ui/settings_panel.h"
#include "game/ui/tutorial_panel.h"

namespace {

using ::testing::ElementsAre;
using ui_test::BootedMenuTest;

// The alpha must be exactly 1, so a panel that is still fading counts as not shown. The panel has
// to carry a CanvasGroup, as the pointer is used unchecked.
bool Shown(const engine::Behaviour& panel) {
    return panel.gameObject().activeInHierarchy() && panel.gameObject().GetComponent<engine::CanvasGroup>()->alpha() == 1.0f;
}

using LevelExchangeTest = BootedMenuTest;

TEST_F(LevelExchangeTest, TheBootLeavesTheGamePanelAndTheTutorialUncoveredByTheLoadingScreen) {
    EXPECT_TRUE(Menu().isInitialized);
    EXPECT_TRUE(Shown(*Menu().GamePanel()));
    EXPECT_TRUE(Shown(*Menu().tutorialPanel));
    EXPECT_FALSE(Menu().loadingPanel->gameObject().activeSelf());
    EXPECT_FALSE(Menu().SuccessPanel()->gameObject().activeSelf());
    EXPECT_EQ(Menu().GamePanel()->levelText->text(), "TUTORIAL");
    EXPECT_TRUE(Menu().GamePanel()->settingsButton->activeSelf());
}

TEST_F(LevelExchangeTest, AWonRaceOpensTheWinPanelWhoseButtonLoadsTheNextLevel) {
    const float delay = Registry().EditorGameSettings()->successPanelAppearTime;
    // The placement has to be set before LevelSuccess is raised, since the place reached decides
    // whether the level counter moves on.
    GameClassesReferences::Instance->PlayerComponentInfos->PlayerDriverInfo->SetPlacement(1, "");
    Vorn::Managers::Events::EventRunner::LevelStart();
    Vorn::Managers::Events::EventRunner::LevelSuccess();
    // The button goes at once, while the win panel still waits for its delay.
    EXPECT_FALSE(Menu().GamePanel()->settingsButton->activeSelf());
    // The half second on top of the delay leaves time for the panel to fade in fully.
    world.RunSeconds(delay + 0.5);
    // SuccessPanel hands out a more general type, and the cast is needed to reach levelText. It is
    // unchecked, so it holds only while the menu has a WinPanel in that place.
    auto& win = static_cast<Vorn::Managers::Menu::WinPanel&>(*Menu().SuccessPanel());
    ASSERT_TRUE(Shown(win));
    EXPECT_TRUE(Shown(*Menu().GamePanel())) << "its currency displays take the race's payout";
    EXPECT_EQ(win.levelText->text(), "TUTORIAL");

    // Cleared so that only what the press sets off is counted below.
    raised.clear();
    Press(Find(win.gameObject(), "SafeArea/NextButton"));
    ASSERT_EQ(Types({EventTypes::LoadSceneStart}).size(), 1u);
    // The press frames also carry physics steps, whose speed events come first.
    const auto load = std::find_if(raised.begin(), raised.end(),
                                   [](const Raised& r) { return r.type == EventTypes::LoadSceneStart; });
    EXPECT_TRUE(load->flag) << "a load after a won level";
    // Leaving the old level must come after the load's start is announced, so that the loading
    // panel can cover the screen first.
    world.RunSeconds(0.25);
    EXPECT_THAT(Types({EventTypes::LoadSceneStart, EventTypes::LevelFinish}),
                ElementsAre(EventTypes::LoadSceneStart, EventTypes::LevelFinish));
    // Nothing was cleared since the press, so LevelFinish from the step before still heads the
    // list, followed by the new level and the end of the load.
    world.RunSeconds(1.5);
    EXPECT_THAT(Types({EventTypes::LevelFinish, EventTypes::LevelLoaded, EventTypes::LoadSceneFinish}),
                ElementsAre(EventTypes::LevelFinish, EventTypes::LevelLoaded, EventTypes::LoadSceneFinish));
    EXPECT_TRUE(Shown(*Menu().GamePanel()));
    EXPECT_FALSE(win.gameObject().activeSelf());
    EXPECT_FALSE(Menu().loadingPanel->gameObject().activeSelf());
    EXPECT_TRUE(Menu().GamePanel()->settingsButton->activeSelf());
    EXPECT_EQ(Menu().GamePanel()->levelText->text(), "TUTORIAL") << "counter 1 is still a tutorial level";
    EXPECT_TRUE(Menu().tutorialPanel->gameObject().activeSelf()) << "back for the next level's first touch";
}

TEST_F(LevelExchangeTest, WithoutADelayTheWinPanelOpensBeforeTheCounterAdvancesAndNamesTheSameLevel) {
    // Set before the win, because the point is that the panel then opens while the level's success
    // is still being handled.
    Registry().EditorGameSettings()->successPanelAppearTime = 0.0f;
    GameClassesReferences::Instance->PlayerComponentInfos->PlayerDriverInfo->SetPlacement(1, "");
    Vorn::Managers::Events::EventRunner::LevelStart();
    Vorn::Managers::Events::EventRunner::LevelSuccess();
    world.RunSeconds(0.5);
    auto& win = static_cast<Vorn::Managers::Menu::WinPanel&>(*Menu().SuccessPanel());
    ASSERT_TRUE(Shown(win));
    EXPECT_EQ(win.levelText->text(), "TUTORIAL");
    // The win has been stored by now, yet the panel's text was taken before that and names the
    // level just played.
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
}

TEST_F(LevelExchangeTest, TheSettingsPanelPausesTheGameAndItsSwitchesStoreTheSettings) {
    Press(Find(Menu().GamePanel()->gameObject(), "SafeArea/SettingsButton"));
    SettingsPanel& settings = *Menu().settingsPanel;
    EXPECT_EQ(Types({EventTypes::OnPause}).size(), 1u);
    // The panel has to fade in and its animator has to reach Open while game time comes to a stop,
    // so neither may depend on scaled time.
    world.RunSeconds(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(Shown(settings));
    EXPECT_EQ(settings.animator->CurrentState(), "Open");
    EXPECT_TRUE(settings.soundToggle->value);

    Press(settings.soundToggle->gameObject());
    EXPECT_FALSE(settings.soundToggle->value);
    // The default of -1 tells a stored 0 from a setting that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("SoundFxState", -1), 0);
    Press(settings.soundToggle->gameObject());
    EXPECT_EQ(engine::Prefs::GetInt("SoundFxState", -1), 1);

    // Cleared so that the two announcements can be read by index; another event raised ahead of
    // them would shift those places.
    raised.clear();
    Press(settings.vibToggle->gameObject());
    ASSERT_EQ(Types({EventTypes::VibrationChange}).size(), 2u) << "the manager and the panel both announce it";
    EXPECT_FALSE(raised[0].flag);
    EXPECT_FALSE(raised[1].flag);

    raised.clear();
    Press(Find(settings.gameObject(), "SafeArea/Window/RestartButton"));
    // The restart is announced first and the load begins before the game resumes, so the old race
    // does not run on uncovered.
    EXPECT_THAT(Types({EventTypes::OnRestartClick, EventTypes::LoadSceneStart, EventTypes::OnResume}),
                ElementsAre(EventTypes::OnRestartClick, EventTypes::LoadSceneStart, EventTypes::OnResume));
    world.RunSeconds(0.6);
    // Time must run at full speed again, or the restarted level would stand still.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(settings.gameObject().activeSelf());
    EXPECT_EQ(Types({EventTypes::LevelRestart}).size(), 1u);
}

TEST_F(LevelExchangeTest, ClosingTheSettingsRightAfterOpeningEndsAtFullSpeed) {
    SettingsPanel& settings = *Menu().settingsPanel;
    settings.Open();
    world.RunSeconds(0.1);
    // Comes a tenth of a second after opening, while the panel may still be bringing time to a
    // stop. Whatever the opening began must not finish later and leave the scale at 0.
    settings.Exit();
    world.RunSeconds(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(settings.animator->CurrentState(), "Close");
}

}  // namespace
