/*
 * Drives the menu manager on a small rig instead of the booted game, raising by hand the events
 * that a race would raise. Initialize has to run first in each test, as it registers the listeners
 * through which results, level changes and loads reach the panels. The tests then let time pass
 * and check which panel is shown, with waits chosen on either side of each delay. The order of the
 * events matters: the first result of a level wins, and only a new LevelStart lets another one
 * open a panel.
 */
#include "game/ui/menu_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/core/initializable.h"
#include "menu_rig.h"

namespace {

using ::testing::ElementsAre;
using ui_test::MenuTest;

// Stands for the components below the menu manager that it starts (the joystick, the placement panel).
class Starter : public engine::Behaviour, public IInitializable {
public:
    void Initialize() override { ++starts; }
    int starts = 0;
};

TEST_F(MenuTest, InitializeStartsThePanelsAndWhatIsBelowOnceOnly) {
    auto& starter = engine::CreateUIChild(menu->gameObject(), "Joystick").AddComponent<Starter>();
    auto& asleep = engine::CreateUIChild(menu->gameObject(), "Off").AddComponent<Starter>();
    // Put to sleep before Initialize, which looks only at active descendants and so must pass it
    // by.
    asleep.gameObject().SetActive(false);
    menu->Initialize();
    menu->Initialize();
    EXPECT_TRUE(menu->isInitialized);
    EXPECT_EQ(starter.starts, 1);
    EXPECT_EQ(asleep.starts, 0) << "only active descendants";
    // One listener each after two calls: a second registration would handle every event twice.
    EXPECT_EQ(Events().Listeners(EventTypes::LevelSuccess)->size(), 1u);
    EXPECT_EQ(Events().Listeners(EventTypes::LoadSceneStart)->size(), 1u);
    RunSeconds(0.5f);
    EXPECT_TRUE(Shown(*game)) << "the game panel is the first panel shown";
    EXPECT_FALSE(loading->gameObject().activeSelf()) << "the boot fill ends by uncovering the game panel";
}

TEST_F(MenuTest, InitializeNeedsEveryPanel) {
    // One missing panel is enough to make Initialize throw, rather than leave the fault for the
    // moment the panel is needed.
    menu->failPanel = nullptr;
    EXPECT_THROW(menu->Initialize(), engine::NullReferenceError);
}

TEST_F(MenuTest, TheFirstResultOfALevelOpensItsPanelAfterItsDelayAndTheSecondOnlyLogs) {
    settings.successPanelAppearTime = 1.0f;
    menu->Initialize();
    RunSeconds(0.5f);
    engine::LogCapture log;
    Raise(EventTypes::LevelSuccess);
    EXPECT_FALSE(game->settingsButton->activeSelf()) << "hidden at once";
    Raise(EventTypes::LevelFail);
    EXPECT_TRUE(log.Contains("Success"));
    EXPECT_TRUE(log.Contains("Fail"));
    // 0.8 seconds is short of the delay of 1, and the next 0.6 bring it to 1.4, past it.
    RunSeconds(0.8f);
    EXPECT_FALSE(win->gameObject().activeSelf());
    RunSeconds(0.6f);
    EXPECT_TRUE(win->gameObject().activeSelf());
    EXPECT_FALSE(fail->gameObject().activeSelf());
    RunSeconds(0.5f);
    EXPECT_TRUE(Shown(*win));
    EXPECT_TRUE(Shown(*game)) << "the race's payout flies into its currency displays";

    // Starting a level clears the earlier result, without which the failure below would only be
    // logged.
    Raise(EventTypes::LevelStart, nullptr);
    EXPECT_FALSE(menu->youWin);
    Raise(EventTypes::LevelFail);
    EXPECT_TRUE(menu->gameOver);
    RunSeconds(0.5f);
    EXPECT_TRUE(Shown(*fail)) << "a new level's first result opens its panel again";
    EXPECT_FALSE(game->gameObject().activeSelf()) << "a lost race earns nothing to show";
}

TEST_F(MenuTest, TheGamePanelReturnsHalfASecondOfRealTimeAfterALevelIsLeft) {
    menu->Initialize();
    Raise(EventTypes::LevelSuccess);
    RunSeconds(1.0f);
    ASSERT_TRUE(Shown(*win));
    // Game time is stopped to show that the return is counted in real time.
    engine::Time::SetTimeScale(0.0f);
    Raise(EventTypes::LevelFinish);
    // Just under the half second, so the win panel still stands. The next wait also covers the
    // game panel's fade.
    RunSeconds(0.45f);
    EXPECT_TRUE(Shown(*win));
    RunSeconds(0.6f);
    EXPECT_FALSE(win->gameObject().activeSelf());
    EXPECT_TRUE(Shown(*game));
}

TEST_F(MenuTest, RestartGoesBackToALevelAndRestartsThroughTheLoadingPanel) {
    menu->Initialize();
    RunSeconds(0.5f);
    // Set to the map first, so that the check after Restart proves the change back to a level.
    Registry().loadType = Vorn::Managers::LoadType::MapScene;
    raised.clear();
    menu->Restart();
    EXPECT_EQ(Registry().loadType, Vorn::Managers::LoadType::Level);
    RunSeconds(0.3f);
    EXPECT_THAT(Types(), ElementsAre(EventTypes::OnRestartClick, EventTypes::LoadSceneStart,
                                     EventTypes::LevelRestart));
    // The loading panel stays until the load's end is announced, which the test does itself.
    Raise(EventTypes::LoadSceneFinish);
    RunSeconds(0.5f);
    EXPECT_FALSE(loading->gameObject().activeSelf());
}

}  // namespace
