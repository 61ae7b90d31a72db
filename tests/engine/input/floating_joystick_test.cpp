/*
 * Plays pointer, key and gamepad input to a FloatingJoystick and checks its base, knob, value and
 * events. Input set on the player is checked after a Frame has run, while direct calls such as
 * Reset or SetInputEnabled are expected to act at once. The listeners connected in the fixture
 * write to a journal, from which tests read which events came and in what order. The screen size
 * is shared between tests, so the fixture sets it and puts it back.
 */
#include "engine/input/floating_joystick.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "input_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Compares by distance, so the rounding left by clamping and scaling does not fail a test.
MATCHER_P(NearVec, expected, "") { return glm::length(arg - expected) < 1e-4f; }

class JoystickTest : public testing::InputTest {
protected:
    // The screen size outlives the fixture, and one test changes it again, so it is reset here
    // whatever the test did.
    ~JoystickTest() override { Screen::SetSize(1080, 1920); }

    JoystickTest() : stick(GameObject::Create("joystick").AddComponent<FloatingJoystick>()) {
        Screen::SetSize(1000, 2000);
        // With a radius of 100, one pixel of drag is 0.01 of the value, which makes the numbers in
        // the tests easy to check.
        stick.SetHandleRadius(100.0f);
        presses = stick.onPress.Connect(
            [this](Vec2 p) { journal.push_back(fmt::format("press {} {}", p.x, p.y)); });
        releases = stick.onRelease.Connect([this] { journal.push_back("release"); });
        firsts = stick.onFirstPress.Connect([this](Vec2) { journal.push_back("first"); });
    }

    FloatingJoystick& stick;
    std::vector<std::string> journal;
    uint64_t presses, releases, firsts;
};

TEST_F(JoystickTest, AppearsWherePressedAndTheKnobFollowsWithinItsRadius) {
    EXPECT_EQ(stick.basePosition(), Vec2(500, 1000)) << "before any press the base is the area's centre";
    player.PointerDown({300, 400});
    Frame();
    EXPECT_TRUE(stick.isPressed());
    EXPECT_EQ(stick.basePosition(), Vec2(300, 400));
    EXPECT_EQ(stick.knobPosition(), Vec2(300, 400));
    // The base jumps to the finger, so a press without a drag has no offset and reads zero.
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));

    struct Step {
        Vec2 pointer, knob, value;
    };
    // All offsets are from the base at (300, 400). The pointer at (600, 800) is (300, 400) away, a
    // length of 500; scaled to 100 this is (60, 80), giving knob (360, 480) and value (0.6, 0.8).
    // A smaller y reads as negative.
    std::vector<Step> steps{
        {{350, 400}, {350, 400}, {0.5f, 0}},    {{300, 360}, {300, 360}, {0, -0.4f}},
        {{900, 400}, {400, 400}, {1, 0}},        // clamped to the radius
        {{600, 800}, {360, 480}, {0.6f, 0.8f}},  // clamped along its direction
        {{-1000, 400}, {200, 400}, {-1, 0}},     // beyond the screen
    };
    for (const Step& s : steps) {
        player.PointerMove(s.pointer);
        Frame();
        EXPECT_THAT(stick.knobPosition(), NearVec(s.knob)) << s.pointer.x << ", " << s.pointer.y;
        EXPECT_THAT(stick.Direction(), NearVec(s.value));
        EXPECT_FLOAT_EQ(stick.Horizontal(), s.value.x);
        EXPECT_FLOAT_EQ(stick.Vertical(), s.value.y);
    }
    EXPECT_EQ(stick.basePosition(), Vec2(300, 400)) << "the base stays where it appeared";
}

TEST_F(JoystickTest, ReadsZeroInsideTheDeadZone) {
    player.PointerDown({500, 500});
    Frame();
    player.PointerMove({504, 500});  // 0.04 of the radius
    Frame();
    EXPECT_EQ(stick.Horizontal(), 0.0f);
    EXPECT_THAT(stick.knobPosition(), NearVec(Vec2(504, 500))) << "the knob still shows the finger";
    player.PointerMove({506, 500});
    Frame();
    // Past the dead zone the value is the plain share of the radius, 6 / 100, and is not rescaled
    // to start from zero at the zone's edge.
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.06f);
    stick.SetDeadZone(0.5f);
    player.PointerMove({530, 530});  // length 0.42
    Frame();
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
}

TEST_F(JoystickTest, SnapsBackOnRelease) {
    player.PointerDown({500, 500});
    Frame();
    player.PointerMove({580, 500});
    Frame();
    ASSERT_FLOAT_EQ(stick.Horizontal(), 0.8f);
    player.PointerUp();
    Frame();
    EXPECT_FALSE(stick.isPressed());
    EXPECT_EQ(stick.Horizontal(), 0.0f);
    EXPECT_EQ(stick.knobPosition(), stick.basePosition());
    // The drag leaves no entry of its own; only the press and the release are reported.
    EXPECT_THAT(journal, ElementsAre("first", "press 500 500", "release"));
}

TEST_F(JoystickTest, PressesOutsideItsAreaDoNothing) {
    stick.SetInputArea({0, 0, 500, 1000});
    // The first two points lie exactly on the far edges, x = 500 and y = 1000, which count as
    // outside. The press at x = 0 further down shows that the near edge counts as inside.
    for (Vec2 outside : {Vec2(500, 100), Vec2(100, 1000), Vec2(-1, 10), Vec2(800, 1500)}) {
        player.PointerDown(outside);
        Frame();
        EXPECT_FALSE(stick.isPressed()) << outside.x << ", " << outside.y;
        player.PointerMove({100, 100});  // dragging into the area later does not pick it up
        Frame();
        EXPECT_FALSE(stick.isPressed());
        EXPECT_EQ(stick.Horizontal(), 0.0f);
        player.PointerUp();
        Frame();
    }
    EXPECT_TRUE(journal.empty());
    player.PointerDown({0, 999.5f});  // the area's own edges are inside
    Frame();
    EXPECT_TRUE(stick.isPressed());
}

TEST_F(JoystickTest, TheFirstPressHookFiresOnceUntilArmedAgain) {
    for (int i = 0; i < 3; ++i) {
        player.Tap({100, 100});
        Frames(2);
    }
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "first"), 1);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "first") << "the first-press hook runs before onPress";
    EXPECT_FALSE(stick.firstPressArmed());
    stick.ArmFirstPress();
    // Clears the first round so that the check below sees only the tap made after arming.
    journal.clear();
    player.Tap({100, 100});
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("first", "press 100 100", "release"));
}

TEST_F(JoystickTest, APressFilterCanRefuseAPressWithoutSpendingTheFirstPress) {
    // The filter returns true to accept a press, so y = 1900 is refused and y = 1000 passes.
    stick.SetPressFilter([](Vec2 p) { return p.y < 1800; });  // the top strip belongs to buttons
    player.Tap({500, 1900});
    Frames(2);
    // A refused press is silent to the end: its release is not reported either.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(stick.firstPressArmed());
    player.PointerDown({500, 1000});
    Frame();
    EXPECT_TRUE(stick.isPressed());
}

TEST_F(JoystickTest, AnErrorInAListenerIsLoggedAndTheJoystickGoesOn) {
    LogCapture log;
    auto bad = stick.onPress.Connect([](Vec2) { throw std::runtime_error("listener broke"); });
    player.PointerDown({500, 500});
    Frame();
    player.PointerMove({550, 500});
    Frame();
    EXPECT_TRUE(log.Contains("listener broke", LogLevel::Error));
    // The press was taken although a listener threw, so the drag of 50 pixels still reads 50 /
    // 100.
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
    stick.onPress.Disconnect(bad);
}

TEST_F(JoystickTest, KeysAndStickDriveItWhileNoPointerDrags) {
    player.KeyDown(KeyCode::RightArrow);
    Frame();
    EXPECT_NEAR(stick.Horizontal(), 0.05f, 1e-5f) << "the eased axis, as the keys feel elsewhere";
    Frames(20);
    // At 0.05 a frame the axis needs 20 frames to reach 1, and 21 have run by now.
    EXPECT_FLOAT_EQ(stick.Horizontal(), 1.0f);
    // The knob is drawn from the value here, at base plus value times radius, although nothing is
    // pressed.
    EXPECT_EQ(stick.knobPosition(), stick.basePosition() + Vec2(100, 0));
    EXPECT_FALSE(stick.isPressed());

    player.PointerDown({200, 200});
    Frame();
    // The arrow key is still held, so a zero here can only come from the pointer having priority.
    EXPECT_EQ(stick.Horizontal(), 0.0f) << "a pointer drag takes over from the keys";
    player.PointerUp();
    player.KeyUp(KeyCode::RightArrow);
    player.SetGamepadAxis(GamepadAxis::LeftStickX, -1.0f);
    Frames(2);
    // The gamepad axis arrives in full within two frames, where the keys need about twenty.
    EXPECT_FLOAT_EQ(stick.Horizontal(), -1.0f);

    stick.SetKeyboardInput(false);
    Frame();
    // The gamepad axis is still at -1, so this switch silences the gamepad as well as the keys.
    EXPECT_EQ(stick.Horizontal(), 0.0f);
}

TEST_F(JoystickTest, TurningInputOffReleasesQuietlyAndIgnoresPresses) {
    player.PointerDown({500, 500});
    Frame();
    player.PointerMove({600, 500});
    Frame();
    stick.SetInputEnabled(false);
    // No frame has run since the call, so the drag ends within SetInputEnabled itself.
    EXPECT_FALSE(stick.isPressed());
    EXPECT_EQ(stick.Horizontal(), 0.0f);
    player.PointerMove({650, 500});
    player.KeyDown(KeyCode::D);
    Frame();
    EXPECT_EQ(stick.Horizontal(), 0.0f) << "neither the pointer nor the keys move it while off";
    stick.SetInputEnabled(true);
    Frame();
    EXPECT_FALSE(stick.isPressed()) << "a press held through the off time does not resume";
    // There is no release entry: listeners are not told when a drag ends by switching input off,
    // so code that pairs presses with releases must allow for that.
    EXPECT_THAT(journal, ElementsAre("first", "press 500 500"));
    player.KeyUp(KeyCode::D);
    player.PointerUp();
    Frames(30);
    player.PointerDown({100, 100});
    Frame();
    EXPECT_TRUE(stick.isPressed());
}

TEST_F(JoystickTest, ResetCentresTheKnobAndWaitsForANewPress) {
    player.PointerDown({500, 500});
    Frame();
    player.PointerMove({560, 500});
    Frame();
    stick.Reset();
    EXPECT_EQ(stick.Horizontal(), 0.0f);
    // The base stays where the press put it and only the knob returns. The finger is still down,
    // yet its next move is ignored.
    EXPECT_EQ(stick.knobPosition(), Vec2(500, 500));
    player.PointerMove({600, 500});
    Frame();
    EXPECT_EQ(stick.Horizontal(), 0.0f);
    EXPECT_FALSE(stick.isPressed());
}

TEST_F(JoystickTest, AHorizontalJoystickMovesOnlySideways) {
    stick.SetAxes(JoystickAxes::Horizontal);
    player.PointerDown({500, 500});
    Frame();
    player.PointerMove({560, 580});
    Frame();
    // The offset (60, 80) loses its y part, leaving 60 / 100 sideways and the knob level with the
    // base.
    EXPECT_THAT(stick.Direction(), NearVec(Vec2(0.6f, 0.0f)));
    EXPECT_THAT(stick.knobPosition(), NearVec(Vec2(560, 500)));
}

// Reads the joystick where the steering does: in the fixed step, before any Update.
class SteeringProbe : public Behaviour {
public:
    Ref<FloatingJoystick> stick;
    // One entry for each fixed step, in order.
    std::vector<float> seen;

protected:
    void FixedUpdate() override { seen.push_back(stick->Horizontal()); }
};

TEST_F(JoystickTest, FixedStepsOfTheSameFrameSeeTheNewValue) {
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    auto& probe = GameObject::Create("car").AddComponent<SteeringProbe>();
    // Set before the first frame runs, because FixedUpdate reads through it without a check.
    probe.stick = Ref<FloatingJoystick>(&stick);
    player.PointerDown({500, 500});
    Frames(2);
    player.PointerMove({550, 500});
    Frame();
    ASSERT_FALSE(probe.seen.empty());
    // The last entry is 0.5 only if a fixed step ran in the frame of the move and the joystick had
    // already taken in the pointer. Had it updated after the fixed steps, the last entry would
    // still be 0.
    EXPECT_FLOAT_EQ(probe.seen.back(), 0.5f);
}

TEST_F(JoystickTest, ADisabledJoystickIgnoresInput) {
    stick.SetEnabled(false);
    player.PointerDown({500, 500});
    Frame();
    EXPECT_FALSE(stick.isPressed());
    // The finger is lifted before the joystick is enabled, so what follows is a new press and not
    // the old one carried over.
    player.PointerUp();
    Frame();
    stick.SetEnabled(true);
    player.PointerDown({500, 500});
    Frame();
    EXPECT_TRUE(stick.isPressed());
}

TEST_F(JoystickTest, SettingsAreChecked) {
    // The value is the offset as a share of the radius, so a radius of zero has no meaning. The
    // dead zone is a share too, and values below 0 or above 1 are refused.
    EXPECT_THROW(stick.SetHandleRadius(0.0f), ArgumentError);
    EXPECT_THROW(stick.SetDeadZone(1.5f), ArgumentError);
    EXPECT_THROW(stick.SetDeadZone(-0.1f), ArgumentError);
    EXPECT_THROW(stick.SetInputArea({0, 0, -1, 10}), ArgumentError);
    // A refused setting leaves the earlier one in place.
    EXPECT_FLOAT_EQ(stick.handleRadius(), 100.0f);
    EXPECT_EQ(stick.inputArea(), (ScreenRect{0, 0, 1000, 2000})) << "the whole screen by default";
    Screen::SetSize(640, 480);
    // While no area has been set, it is taken from the screen's present size, not from the size
    // when the joystick was made.
    EXPECT_EQ(stick.inputArea(), (ScreenRect{0, 0, 640, 480})) << "and it follows the screen's size";
}

}  // namespace
}  // namespace engine
