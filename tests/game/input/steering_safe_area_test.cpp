// Whatever safe area the screen has, the steering joystick keeps a place inside it where a finger starts
// the race, and a key starts it whenever a finger could.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "../ui/booted_menu.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_group.h"
#include "game/events/event_runner.h"
#include "game/input/steering_joystick.h"
#include "game/ui/game_panel.h"
#include "game/ui/loading_panel.h"

namespace {

using engine::ScreenRect;
using engine::Vec2;

// One safe area to boot with, in screen pixels as x, y, width and height. The name ends up in the
// test's name and in failure messages.
struct SafeAreaCase {
    const char* name;
    ScreenRect area;
};

// GoogleTest finds this by argument lookup and prints it for the parameter, where it would
// otherwise dump raw bytes.
void PrintTo(const SafeAreaCase& c, std::ostream* os) {
    *os << c.name << " (" << c.area.x << "," << c.area.y << "," << c.area.width << "," << c.area.height
        << ")";
}

// Set before the game boots, so that the panels' safe-area regions fit to it.
struct GivenSafeArea {
    // The size is fixed first, so every case is laid out against the same 1080 x 1920 screen
    // whatever an earlier test left behind.
    explicit GivenSafeArea(const ScreenRect& area) {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetSafeArea(area);
    }
    // The safe area is global state and would otherwise shape the menus of later tests.
    ~GivenSafeArea() { engine::Screen::ClearSafeArea(); }
};

// The order of the bases is essential. GivenSafeArea is constructed before BootedMenuTest and
// destroyed after it, so the area is in place before the game boots and stays until the game is
// gone.
class SteeringSafeAreaTest : private GivenSafeArea,
                             public ui_test::BootedMenuTest,
                             public ::testing::WithParamInterface<SafeAreaCase> {
protected:
    // GetParam is static in GoogleTest, so it can be called here although the parameter interface,
    // the last base, has not been constructed yet.
    SteeringSafeAreaTest() : GivenSafeArea(GetParam().area) {}

    SteeringJoystick& Stick() { return dynamic_cast<SteeringJoystick&>(Menu().SteeringJoystick.Checked()); }
    size_t Starts() const { return Types({EventTypes::LevelStart}).size(); }
};

// The left and lower edges belong to the rectangle, the right and upper ones do not. For the
// one-pixel area at (540, 960), x = 540 is inside and x = 541 is outside.
bool Inside(const ScreenRect& r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

TEST_P(SteeringSafeAreaTest, AFingerStartsTheRaceInsideTheSafeArea) {
    // Read back from the engine and not from the parameter, because some cases reach past the
    // screen. HalfOff, for example, starts at (1000, 1800) and has only 80 x 120 of its 500 x 500
    // pixels on it.
    const ScreenRect safe = engine::Screen::safeArea();
    const std::optional<Vec2> free = Stick().FreePointInSafeArea();
    ASSERT_TRUE(free.has_value()) << "nowhere in the safe area is the joystick's";
    EXPECT_TRUE(Inside(safe, *free)) << free->x << "," << free->y;
    raised.clear();
    // The returned point is really tapped, so the test shows that a touch there reaches the
    // joystick, not merely that the search reports it as free.
    input.Tap(*free);
    world.app.RunFrames(3);
    EXPECT_EQ(Starts(), 1u);
}

// The key has no position of its own, yet it must start the race in every area where the finger
// test finds a place, down to a single pixel.
TEST_P(SteeringSafeAreaTest, SpaceStartsTheRaceWhereAFingerCould) {
    raised.clear();
    input.KeyDown(engine::KeyCode::Space);
    world.app.RunFrames(2);
    EXPECT_EQ(Starts(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SteeringSafeAreaTest,
    ::testing::Values(SafeAreaCase{"WholeScreen", {0, 0, 1080, 1920}},
                      SafeAreaCase{"NotchAndGestureBar", {0, 96, 1080, 1728}},
                      // The settings button, 160 units at the area's upper right corner, lies on the
                      // screen's centre and on the middle of the area's lower part.
                      SafeAreaCase{"SettingsButtonOnTheCentre", {300, 800, 300, 250}},
                      SafeAreaCase{"HundredSquare", {540, 960, 100, 100}},
                      SafeAreaCase{"TinyCornerOnTheRight", {1070, 0, 10, 10}},
                      SafeAreaCase{"StripOnTheRight", {1000, 0, 80, 1920}},
                      SafeAreaCase{"OnePixel", {540, 960, 1, 1}},
                      SafeAreaCase{"OffTheScreen", {99999, 0, 1, 1}},
                      SafeAreaCase{"LargerThanTheScreen", {0, 0, 99999, 99999}},
                      SafeAreaCase{"HalfOff", {1000, 1800, 500, 500}}),
    [](const ::testing::TestParamInfo<SafeAreaCase>& info) { return std::string(info.param.name); });

// Boots with one fixed area, the table's SettingsButtonOnTheCentre, for tests that need a button
// over the middle of the screen. As above, the area is the first base so that it is set before the
// boot.
class SteeringCentreCoveredTest : private GivenSafeArea, public ui_test::BootedMenuTest {
protected:
    SteeringCentreCoveredTest() : GivenSafeArea({300, 800, 300, 250}) {}
    SteeringJoystick& Stick() { return dynamic_cast<SteeringJoystick&>(Menu().SteeringJoystick.Checked()); }
};

TEST_F(SteeringCentreCoveredTest, TheSettingsButtonOnTheScreensCentreKeepsNoKeyFromStartingTheRace) {
    // Guards the premise: (540, 960) is the centre of the 1080 x 1920 screen, and if it were free
    // the key press below would prove nothing about a covered centre.
    ASSERT_FALSE(SteeringJoystick::IsFreeScreen(Vec2(540, 960))) << "the case this test is about";
    raised.clear();
    input.KeyDown(engine::KeyCode::Space);
    world.app.RunFrames(2);
    EXPECT_EQ(Types({EventTypes::LevelStart}).size(), 1u);
}

TEST_F(SteeringCentreCoveredTest, APreferredPointUnderAButtonGivesWayToTheNearestFreeOne) {
    const ScreenRect safe = engine::Screen::safeArea();
    // With the area at (300, 800) this is (320, 820), close to its lower left corner and away from
    // the button on the upper right.
    const Vec2 free(safe.x + 20.0f, safe.y + 20.0f);
    ASSERT_TRUE(SteeringJoystick::IsFreeScreen(free));
    EXPECT_EQ(Stick().FreePointInSafeArea(free), free) << "a free point is kept";
    // Low in the middle of the safe area, where a thumb would go: under the settings button here.
    const Vec2 thumb(safe.x + safe.width * 0.5f, safe.y + safe.height * 0.22f);
    // The thumb point comes to (300 + 150, 800 + 55) = (450, 855). It has to be covered here, or
    // the search for another point would not be exercised.
    ASSERT_FALSE(SteeringJoystick::IsFreeScreen(thumb));
    const std::optional<Vec2> other = Stick().FreePointInSafeArea(thumb);
    ASSERT_TRUE(other.has_value());
    EXPECT_TRUE(Inside(safe, *other));
    EXPECT_TRUE(SteeringJoystick::IsFreeScreen(*other));
    // This point lies left of and below the area, so it must not be handed back, whether or not
    // anything covers it.
    EXPECT_FALSE(Stick().FreePointInSafeArea(Vec2(10, 10)) == Vec2(10, 10)) << "outside the safe area";
}

TEST_F(SteeringCentreCoveredTest, UnderTheLoadingScreenNoPlaceIsFree) {
    Vorn::Managers::Events::EventRunner::LoadSceneStart(true);
    const engine::CanvasGroup& group = *Menu().loadingPanel->gameObject().GetComponent<engine::CanvasGroup>();
    // Until the panel blocks raycasts, the road below it still counts as free, so the check waits
    // for that, for 120 frames at the most.
    for (int i = 0; i < 120 && !group.blocksRaycasts(); ++i) world.app.RunFrames(1);
    ASSERT_TRUE(group.blocksRaycasts());
    // With the whole screen covered the search returns no value at all, so a caller has to check
    // the result before using it.
    EXPECT_FALSE(Stick().FreePointInSafeArea().has_value());
}

}  // namespace
