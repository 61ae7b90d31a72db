// The steering joystick of the menu canvas in the booted game: its first press of every level starts the
// race, the user interface keeps its own presses, and a keyboard or a pad can drive.
#include "game/input/steering_joystick.h"

#include <gtest/gtest.h>

#include <functional>

#include "../ui/booted_menu.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "game/core/input_manager.h"
#include "game/events/event_runner.h"
#include "game/input/joystick.h"
#include "game/ui/game_panel.h"
#include "game/ui/loading_panel.h"

namespace {

using engine::Vec2;

class SteeringJoystickTest : public ui_test::BootedMenuTest {
protected:
    // The menu manager's reference is cast down to the game's own joystick type. Throwing gives a
    // clear message where a null reference would crash the test run.
    SteeringJoystick& Stick() {
        auto* stick = dynamic_cast<SteeringJoystick*>(Menu().SteeringJoystick.Get());
        if (!stick) throw std::runtime_error("the menu manager holds no steering joystick");
        return *stick;
    }
    // Counts the starts logged since raised was last cleared, so a test clears it before the
    // presses it wants to count.
    size_t Starts() const { return Types({EventTypes::LevelStart}).size(); }
    void Frames(int n) { world.app.RunFrames(n); }
    // A press and release on the open road, below the middle of the screen.
    void TapRoad() {
        input.Tap(Vec2(540, 700));
        Frames(3);
    }
    // Leaves the level for the next one and runs until the new level has been loaded.
    void NextLevel() {
        // Cleared first, because a LevelLoaded left from an earlier load would end the wait at
        // once. It also sets Starts() back to 0, so later counts concern the new level only. The
        // wait gives up after 300 frames, and the assertion then reports the missing level.
        raised.clear();
        Vorn::Managers::Events::EventRunner::LoadSceneStart(true);
        for (int i = 0; i < 300 && Types({EventTypes::LevelLoaded}).empty(); ++i) Frames(1);
        ASSERT_EQ(Types({EventTypes::LevelLoaded}).size(), 1u) << "no level was loaded";
    }
    // The loading screen takes touches once it has faded fully in.
    void WaitForLoadingScreenToCover() {
        // The panel does not block touches from its first frame, so the helper polls the flag
        // itself. A tap sent too early could still reach the joystick beneath.
        const engine::CanvasGroup& group =
            *Menu().loadingPanel->gameObject().GetComponent<engine::CanvasGroup>();
        for (int i = 0; i < 60 && !group.blocksRaycasts(); ++i) Frames(1);
        ASSERT_TRUE(group.blocksRaycasts());
    }
    // Waits for the panel's object to be deactivated, after which it can no longer take a press
    // meant for the road.
    void WaitForLoadingScreenToGo() {
        for (int i = 0; i < 300 && Menu().loadingPanel->gameObject().activeSelf(); ++i) Frames(1);
        ASSERT_FALSE(Menu().loadingPanel->gameObject().activeSelf());
    }
};

TEST_F(SteeringJoystickTest, TheMenuCanvasCarriesBothControlsBehindItsPanels) {
    SteeringJoystick& stick = Stick();
    EXPECT_EQ(stick.axes(), engine::JoystickAxes::Horizontal);
    // This is the framework's control, a different object from the steering joystick. It takes
    // input while its graphics stay hidden, hence the alpha of 0.
    auto* control = dynamic_cast<Vorn::InputSystem::Joystick*>(Registry().inputManager->controlSystem.Get());
    ASSERT_NE(control, nullptr) << "the input manager drives the canvas's joystick";
    EXPECT_TRUE(control->inputArea->raycastTarget()) << "switched on by the input manager";
    EXPECT_FALSE(control->showGraphics);
    EXPECT_EQ(control->background->alpha(), 0.0f);
    // Behind every panel: the first children of the menu manager.
    EXPECT_EQ(control->gameObject().GetSiblingIndex(), 0);
    // Later siblings are drawn over earlier ones and are hit first, so indices 0 and 1 let any
    // panel above take its own presses.
    EXPECT_EQ(stick.gameObject().GetSiblingIndex(), 1);
}

TEST_F(SteeringJoystickTest, TheFirstPressOfEachLevelStartsTheRaceOnce) {
    raised.clear();
    TapRoad();
    EXPECT_EQ(Starts(), 1u);
    // The first tap used up the arming, so a second one in the same level must leave the count at
    // 1.
    TapRoad();
    EXPECT_EQ(Starts(), 1u);

    NextLevel();
    WaitForLoadingScreenToCover();
    // A press taken by the loading screen must not use up the new level's arming either. The tap
    // after the screen has gone proves that it is still there.
    TapRoad();
    EXPECT_EQ(Starts(), 0u) << "the loading screen took the press";
    WaitForLoadingScreenToGo();
    TapRoad();
    EXPECT_EQ(Starts(), 1u) << "armed again by the level load";
}

TEST_F(SteeringJoystickTest, APressOnAButtonIsTheButtonsAlone) {
    raised.clear();
    // The button lies above the joystick. Three things must hold afterwards: no race start, no
    // finger on the stick, and a first press that is still armed.
    Press(*Menu().GamePanel()->settingsButton);
    EXPECT_EQ(Starts(), 0u);
    EXPECT_FALSE(Stick().isPressed());
    EXPECT_TRUE(Stick().firstPressArmed());
}

TEST_F(SteeringJoystickTest, ALevelLoadReleasesAHeldJoystickUntilTheFingerLifts) {
    input.PointerDown(Vec2(540, 700));
    Frames(2);
    // 360 pixels to the right of the press is far enough for the value to reach its limit of
    // exactly 1.
    input.PointerMove(Vec2(900, 700));
    Frames(2);
    ASSERT_TRUE(Stick().isPressed());
    EXPECT_EQ(Stick().Horizontal(), 1.0f);

    NextLevel();
    Frames(1);
    EXPECT_FALSE(Stick().isPressed());
    EXPECT_EQ(Stick().Horizontal(), 0.0f);
    EXPECT_EQ(Stick().knobPosition(), Stick().basePosition());
    EXPECT_TRUE(Stick().firstPressArmed());
    // The finger is still down from before the load and now moves far left. A joystick that still
    // followed it would read a negative value.
    input.PointerMove(Vec2(200, 700));
    Frames(3);
    EXPECT_EQ(Stick().Horizontal(), 0.0f) << "the finger held across the load is ignored";

    // Only a lift followed by a new press counts again. NextLevel cleared the log, so the single
    // start expected below belongs to the new level.
    input.PointerUp();
    WaitForLoadingScreenToGo();
    TapRoad();
    EXPECT_EQ(Starts(), 1u);
}

// One way to hold the throttle: press is called with true to push it down and with false to let
// go. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct HoldKey {
    const char* name;
    std::function<void(engine::ScriptedInput&, bool)> press;
};

// Runs each test below once per entry of the Keys table, on a freshly booted menu each time.
class SteeringHoldKeyTest : public SteeringJoystickTest, public ::testing::WithParamInterface<HoldKey> {};

TEST_P(SteeringHoldKeyTest, HoldsTheThrottleStartsTheRaceAndLeavesTheArrowsToSteer) {
    raised.clear();
    GetParam().press(input, true);
    Frames(2);
    EXPECT_EQ(Starts(), 1u);
    EXPECT_TRUE(engine::Input::GetHold());
    EXPECT_FALSE(Stick().isPressed()) << "a key is no finger on the joystick";

    input.KeyDown(engine::KeyCode::RightArrow);
    // Steering by key is given time to build up, so the test runs for a while and checks a
    // threshold instead of an exact value. The right arrow is released before A goes down, so the
    // two never pull against each other.
    world.RunSeconds(0.5);
    EXPECT_GT(Stick().Horizontal(), 0.9f);
    input.KeyUp(engine::KeyCode::RightArrow);
    input.KeyDown(engine::KeyCode::A);
    world.RunSeconds(1.0);
    EXPECT_LT(Stick().Horizontal(), -0.9f);
    EXPECT_TRUE(engine::Input::GetHold());

    // Letting go and pressing again is a new press, but the level's first press is already spent.
    GetParam().press(input, false);
    Frames(2);
    GetParam().press(input, true);
    Frames(2);
    EXPECT_EQ(Starts(), 1u) << "once per level";
}

TEST_P(SteeringHoldKeyTest, DoesNotStartTheRaceUnderTheLoadingScreen) {
    NextLevel();
    WaitForLoadingScreenToCover();
    GetParam().press(input, true);
    Frames(2);
    EXPECT_EQ(Starts(), 0u);
    // Released before the screen goes, so that the start below comes from a fresh press and not
    // from one carried over. The press made under the screen must leave the level armed.
    GetParam().press(input, false);
    WaitForLoadingScreenToGo();
    GetParam().press(input, true);
    Frames(2);
    EXPECT_EQ(Starts(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Keys, SteeringHoldKeyTest,
                         ::testing::Values(HoldKey{"Space",
                                                   [](engine::ScriptedInput& in, bool down) {
                                                       // The conditional is used only for its calls: a key
                                                       // has separate down and up events.
                                                       down ? in.KeyDown(engine::KeyCode::Space)
                                                            : in.KeyUp(engine::KeyCode::Space);
                                                   }},
                                           HoldKey{"RightTrigger",
                                                   [](engine::ScriptedInput& in, bool down) {
                                                       // The trigger is an axis and has no down event, so
                                                       // fully pulled and fully released stand in for the
                                                       // two states.
                                                       in.SetGamepadAxis(engine::GamepadAxis::RightTrigger,
                                                                         down ? 1.0f : 0.0f);
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
