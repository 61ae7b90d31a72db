/*
 * Queues scripted or raw input events, runs frames and checks what the static Input queries report
 * after each one. A queued event takes effect in the input phase of the next frame, and down and
 * up last for that frame alone. A change that would hide an earlier change of the same control
 * waits for the following frame, and the events queued behind it wait too. Most tests share a
 * fixture with a running application, while the lifetime tests build their own application or
 * input system because they check what happens without the usual one.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "input_test_support.h"

namespace engine {
namespace {

using testing::InputTest;

// One control pressed and released, and the three queries that describe it.
struct SwitchCase {
    std::string name;
    std::function<void(ScriptedInput&, bool down)> press;
    // These read the current global input state, so they mean something only after the frame that
    // applied the press has run.
    std::function<bool()> held, down, up;
};

std::vector<SwitchCase> SwitchCases() {
    // The returned lambda captures the key by value because it is stored in the table and runs
    // long after this helper has returned.
    auto key = [](KeyCode k) {
        return [k](ScriptedInput& p, bool down) { down ? p.KeyDown(k) : p.KeyUp(k); };
    };
    auto pad = [](GamepadButton b) {
        return [b](ScriptedInput& p, bool down) { down ? p.GamepadButtonDown(b) : p.GamepadButtonUp(b); };
    };
    auto pointer = [](ScriptedInput& p, bool down) { down ? p.PointerDown({10, 20}) : p.PointerUp(); };
    // Jump is listed for both Space and the pad's South button, so either device alone must drive
    // the same named button. The AnyKey case takes its up from GetKeyUp(Q).
    return {
        {"Key", key(KeyCode::Space), [] { return Input::GetKey(KeyCode::Space); },
         [] { return Input::GetKeyDown(KeyCode::Space); }, [] { return Input::GetKeyUp(KeyCode::Space); }},
        {"JumpFromSpace", key(KeyCode::Space), [] { return Input::GetButton("Jump"); },
         [] { return Input::GetButtonDown("Jump"); }, [] { return Input::GetButtonUp("Jump"); }},
        {"JumpFromPad", pad(GamepadButton::South), [] { return Input::GetButton("Jump"); },
         [] { return Input::GetButtonDown("Jump"); }, [] { return Input::GetButtonUp("Jump"); }},
        {"CancelFromEscape", key(KeyCode::Escape), [] { return Input::GetButton("Cancel"); },
         [] { return Input::GetButtonDown("Cancel"); }, [] { return Input::GetButtonUp("Cancel"); }},
        {"PadButton", pad(GamepadButton::North),
         [] { return Input::gamepad().GetButton(GamepadButton::North); },
         [] { return Input::gamepad().GetButtonDown(GamepadButton::North); },
         [] { return Input::gamepad().GetButtonUp(GamepadButton::North); }},
        {"TouchAsMouse", pointer, [] { return Input::GetMouseButton(0); },
         [] { return Input::GetMouseButtonDown(0); }, [] { return Input::GetMouseButtonUp(0); }},
        {"AnyKey", key(KeyCode::Q), [] { return Input::anyKey(); }, [] { return Input::anyKeyDown(); },
         [] { return Input::GetKeyUp(KeyCode::Q); }},
    };
}

class SwitchFramesTest : public InputTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchFramesTest, DownAndUpLastExactlyTheFrameOfTheChange) {
    const SwitchCase& c = GetParam();
    struct Seen {
        bool held, down, up;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    auto note = [&] {
        Frame();
        seen.push_back({c.held(), c.down(), c.up()});
    };
    // No frame runs before the press, so the first entry recorded is already the down frame.
    c.press(player, true);
    note();  // pressed
    note();  // still held
    note();
    c.press(player, false);
    note();  // released
    note();  // still up
    std::vector<Seen> expected{{true, true, false},
                               {true, false, false},
                               {true, false, false},
                               {false, false, true},
                               {false, false, false}};
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, SwitchFramesTest, ::testing::ValuesIn(SwitchCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(InputTest, ScriptedInputIsAppliedAtTheNextFramesInputPhase) {
    player.KeyDown(KeyCode::W);
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "nothing changes between frames";
    EXPECT_EQ(system.pendingCount(), 1u);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_EQ(system.pendingCount(), 0u);
}

// Reads the input in FixedUpdate and Update of the frame, after the input phase.
class InputReader : public Behaviour {
public:
    // Frame numbers are stored rather than a flag, so a press seen twice, or in the wrong frame,
    // makes the exact list comparison fail.
    std::vector<int> downFramesSeenInFixedUpdate;
    std::vector<int> downFramesSeenInUpdate;

protected:
    void FixedUpdate() override {
        if (Input::GetMouseButtonDown(0)) downFramesSeenInFixedUpdate.push_back(Time::frameCount());
    }
    void Update() override {
        if (Input::GetMouseButtonDown(0)) downFramesSeenInUpdate.push_back(Time::frameCount());
    }
};

TEST_F(InputTest, APressMadeDuringAFrameIsSeenByEveryReaderOfTheNext) {
    auto& reader = GameObject::Create("reader").AddComponent<InputReader>();
    // With a fixed step as long as a frame, each frame has time for a FixedUpdate. A longer step
    // would leave frames without one, and a down that lasts a single frame could be missed there.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    Frames(2);
    // This is the number of the last frame that ran. The press is queued after it, so both readers
    // must see it in pressedIn + 1.
    int pressedIn = Time::frameCount();
    player.PointerDown({5, 5});
    // Two frames beyond the expected one would reveal a down that lingers.
    Frames(3);
    EXPECT_THAT(reader.downFramesSeenInUpdate, ::testing::ElementsAre(pressedIn + 1));
    EXPECT_THAT(reader.downFramesSeenInFixedUpdate, ::testing::ElementsAre(pressedIn + 1));
}

TEST_F(InputTest, APressAndReleaseQueuedTogetherSpanTwoFrames) {
    std::vector<std::string> frames;
    auto note = [&] {
        Frame();
        std::string s;
        if (Input::GetMouseButtonDown(0)) s += "down ";
        if (Input::GetMouseButton(0)) s += "held ";
        if (Input::GetMouseButtonUp(0)) s += "up";
        frames.push_back(s);
    };
    // A double tap: the second press must not merge into the first release.
    player.Tap({100, 100});
    player.Tap({100, 100});
    // The four queued changes take a frame each. The fifth frame gives an empty string, showing
    // that the last up does not persist.
    for (int i = 0; i < 5; ++i) note();
    EXPECT_THAT(frames, ::testing::ElementsAre("down held ", "up", "down held ", "up", ""));
}

TEST_F(InputTest, EventsAfterAWaitingEventKeepTheirOrder) {
    player.KeyDown(KeyCode::A);
    player.KeyUp(KeyCode::A);
    player.KeyDown(KeyCode::B);  // queued after the release of A, so it waits with it
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    // B is a different key with no conflict of its own, yet it is held back: letting it overtake
    // the release of A would change the order of the queue.
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    // The release of A and the press of B concern different keys, so once the wait is over both
    // apply in the same frame.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
}

TEST_F(InputTest, RepeatedKeyDownsOfAHeldKeyAreNotNewPresses) {
    player.KeyDown(KeyCode::LeftArrow);
    Frame();
    player.KeyDown(KeyCode::LeftArrow);  // a platform's key repeat
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    // The key was already held, so the repeat leaves it held without a second down.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
}

TEST_F(InputTest, TouchesReportPhasesDeltasAndReusedFingerIds) {
    player.PointerDown({10, 10}, 0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    player.PointerMove({15, 30}, 0);
    player.PointerDown({200, 300}, 1);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus that of the previous frame: (15, 30) - (10, 10) = (5,
    // 20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 20));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    player.PointerUp(0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2) << "an ended touch is reported in the frame it ended";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Finger 1 is still down but had no event this frame, which is reported as Stationary.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The index into the touches is not the finger id: once finger 0 has gone, finger 1 moves to
    // index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    // A platform finger with a large id gets the lowest free small one.
    system.Push(InputEvent::TouchDown(987654321, {1, 2}));
    system.Push(InputEvent::TouchCancel(1));  // platform finger 1 is the scripted finger 1
    Frame();
    // A cancelled touch is still reported in the frame it was cancelled, like an ended one, so it
    // counts beside the new touch.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // Id 1 is still taken by the cancelled touch, while id 0 has been free since the first finger
    // left, so the large platform id becomes 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    // Valid indexes run from 0 to touchCount() - 1, here 0 and 1, and anything outside throws.
    EXPECT_THROW(Input::GetTouch(2), IndexError);
    EXPECT_THROW(Input::GetTouch(-1), IndexError);
}

TEST_F(InputTest, TheFirstFingerDrivesTheMouseAndLaterFingersDoNot) {
    std::vector<std::string> frames;
    auto note = [&] {
        Frame();
        // Each flag brings its own trailing space, so a frame without mouse button activity shows
        // just the position and the touch count.
        frames.push_back(fmt::format("{}{}{}({}, {}) touches {}", Input::GetMouseButtonDown(0) ? "down " : "",
                                     Input::GetMouseButton(0) ? "held " : "",
                                     Input::GetMouseButtonUp(0) ? "up " : "", Input::mousePosition().x,
                                     Input::mousePosition().y, Input::touchCount()));
    };
    player.PointerDown({10, 20}, 0);
    note();
    player.PointerDown({300, 400}, 1);  // a second finger moves nothing of the mouse
    player.PointerMove({12, 24}, 0);
    note();
    player.PointerUp(0);
    // The second finger stays down and moves, but does not take over the mouse: the position
    // remains (12, 24), and its own lift later gives no mouse up.
    player.PointerMove({310, 410}, 1);
    note();
    player.PointerUp(1);
    note();
    EXPECT_THAT(frames, ::testing::ElementsAre("down held (10, 20) touches 1", "held (12, 24) touches 2",
                                               "up (12, 24) touches 2", "(12, 24) touches 1"));
}

TEST_F(InputTest, ANewFirstFingerInTheFrameTheOldOneLiftsWaitsSoTheMouseSeesBoth) {
    player.PointerDown({10, 10}, 0);
    Frame();
    player.PointerUp(0);
    player.PointerDown({50, 50}, 1);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The one touch is the finger that just lifted. The new finger is still queued, since applying
    // it now would put an up and a down of mouse button 0 in the same frame.
    EXPECT_EQ(Input::touchCount(), 1);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(50, 50));
}

TEST_F(InputTest, TheMouseAloneMakesNoTouches) {
    system.Push(InputEvent::MouseMove({40, 50}));
    system.Push(InputEvent::MouseDown(0, {41, 51}));
    system.Push(InputEvent::MouseDown(1, {41, 51}));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), Vec2(41, 51));
    EXPECT_EQ(Input::touchCount(), 0);
    system.Push(InputEvent::MouseUp(0, {60, 70}));
    system.Push(InputEvent::MouseDown(7, {60, 70}));  // a side button: not reported, not an error
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Button 1 was never released, so neither the release of button 0 nor the ignored side button
    // may disturb it.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vec2(60, 70));
}

TEST_F(InputTest, MoreFingersThanFollowedAreIgnoredWithAWarning) {
    LogCapture log;
    // Eleven fingers with the ids 100 to 110 go down in one frame. The first ten fill the limit
    // and the last is dropped with the warning.
    for (int i = 0; i < 11; ++i) system.Push(InputEvent::TouchDown(100 + i, {float(i), 0}));
    Frame();
    EXPECT_EQ(Input::touchCount(), 10);
    EXPECT_TRUE(log.Contains("beyond 10 fingers", LogLevel::Warning));
}

TEST_F(InputTest, GamepadReportsSticksTriggersAndDisconnection) {
    EXPECT_FALSE(Input::gamepad().connected());
    player.SetGamepadAxis(GamepadAxis::LeftStickX, -0.5f);
    player.SetGamepadAxis(GamepadAxis::RightTrigger, 2.0f);  // clamped to 0..1
    player.SetGamepadAxis(GamepadAxis::LeftTrigger, -1.0f);  // triggers never go below 0
    player.SetGamepadAxis(GamepadAxis::RightStickY, -3.0f);
    player.GamepadButtonDown(GamepadButton::Start);
    Frame();
    // The reference is kept across the next frame and read again after the disconnection, so it
    // must show the live state of the pad and not a snapshot.
    const Gamepad& pad = Input::gamepad();
    EXPECT_TRUE(pad.connected()) << "a pad event connects the pad";
    EXPECT_EQ(pad.leftStick(), Vec2(-0.5f, 0.0f));
    EXPECT_FLOAT_EQ(pad.rightTrigger(), 1.0f);
    EXPECT_FLOAT_EQ(pad.leftTrigger(), 0.0f);
    EXPECT_FLOAT_EQ(pad.axis(GamepadAxis::RightStickY), -1.0f);
    EXPECT_TRUE(pad.GetButtonDown(GamepadButton::Start));

    player.SetGamepadConnected(false);
    Frame();
    EXPECT_FALSE(pad.connected());
    // Disconnecting also centres the sticks; otherwise the last tilt of -0.5 would go on steering.
    EXPECT_EQ(pad.leftStick(), Vec2(0.0f));
    EXPECT_TRUE(pad.GetButtonUp(GamepadButton::Start)) << "a lost pad releases its buttons";
}

TEST_F(InputTest, BadQueriesAreRefused) {
    // Only mouse buttons 0 to 2 can be queried. Asking for another one throws, whereas an event
    // for such a button is merely ignored.
    EXPECT_THROW(Input::GetMouseButton(3), ArgumentError);
    EXPECT_THROW(Input::GetMouseButtonDown(-1), ArgumentError);
    EXPECT_THROW(Input::GetKey(KeyCode::Count), ArgumentError);
    EXPECT_THROW(Input::GetAxis("Steer"), ArgumentError);
    EXPECT_THROW(Input::GetButtonDown("Fire9"), ArgumentError);
    EXPECT_THROW(Input::gamepad().GetButton(GamepadButton::Count), ArgumentError);
    EXPECT_THROW(player.PointerDown({0, 0}, 10), ArgumentError);
    // None is a legal key to ask for and is never pressed, unlike Count, which throws.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST(InputSystemLifetimeTest, ANewApplicationStartsWithNothingPressed) {
    {
        // The inner scope destroys the application while Space and the pointer are still down. The
        // queries after it run with no application at all and must report nothing pressed instead
        // of throwing.
        Application app;
        ScriptedInput player;
        player.KeyDown(KeyCode::Space);
        player.PointerDown({1, 1});
        app.RunFrame();
        ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    }
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
    // A second application in the same process must not inherit the pointer left down in the
    // first.
    Application app;
    app.RunFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(InputSystemLifetimeTest, ScriptedInputNeedsARunningApplicationOrAGivenSystem) {
    // No application is alive here and no system is given, so there is nowhere to queue the key.
    EXPECT_THROW(ScriptedInput().KeyDown(KeyCode::A), InvalidOperationError);
    InputSystem system;  // by hand, outside any frame loop
    ScriptedInput player(&system);
    player.KeyDown(KeyCode::A);
    // This call does the work of a frame's input phase, with the frame's length in seconds. The
    // static Input queries then read the system created by hand.
    system.ApplyFrame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
}

}  // namespace
}  // namespace engine
