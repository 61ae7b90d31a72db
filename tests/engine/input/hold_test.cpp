// The player's hold: the primary pointer, Space or the right trigger, as one throttle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "input_test_support.h"

namespace engine {
namespace {

using testing::InputTest;

// Equality over the three flags lets a test compare a whole history of frames as one vector. The
// order held, down, up is the one that Hold() and the brace lists below rely on.
struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this through the type's namespace, so a failed comparison prints a frame as
// {110}, meaning held and down but not up.
void PrintTo(const Seen& s, std::ostream* os) { *os << "{" << s.held << s.down << s.up << "}"; }

Seen Hold() { return {Input::GetHold(), Input::GetHoldDown(), Input::GetHoldUp()}; }

struct HoldSource {
    std::string name;
    // True starts the hold and false ends it. The call only queues the change, so the test must
    // run a frame before it shows.
    std::function<void(ScriptedInput&, bool down)> press;
};

// The trigger values lie on either side of the half-way threshold. Its release leaves it at 0.1,
// so the hold must end without the trigger returning fully to 0.
std::vector<HoldSource> HoldSources() {
    return {
        {"Finger",
         [](ScriptedInput& p, bool down) {
             down ? p.PointerDown({10, 20}) : p.PointerUp();
         }},
        {"MouseButton0",
         [](ScriptedInput& p, bool down) {
             p.Push(down ? InputEvent::MouseDown(0, {10, 20}) : InputEvent::MouseUp(0, {10, 20}));
         }},
        {"Space",
         [](ScriptedInput& p, bool down) { down ? p.KeyDown(KeyCode::Space) : p.KeyUp(KeyCode::Space); }},
        {"RightTrigger", [](ScriptedInput& p,
                            bool down) { p.SetGamepadAxis(GamepadAxis::RightTrigger, down ? 0.8f : 0.1f); }},
    };
}

class HoldSourceTest : public InputTest, public ::testing::WithParamInterface<HoldSource> {};

TEST_P(HoldSourceTest, HoldsWithDownAndUpInExactlyTheFramesOfTheChange) {
    std::vector<Seen> seen;
    auto note = [&] {
        Frame();
        seen.push_back(Hold());
    };
    // A frame before any press proves that the source starts idle, which gives the leading
    // all-false entry.
    note();
    GetParam().press(player, true);
    note();
    note();
    GetParam().press(player, false);
    note();
    note();
    const std::vector<Seen> expected{{false, false, false},
                                     {true, true, false},
                                     {true, false, false},
                                     {false, false, true},
                                     {false, false, false}};
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, HoldSourceTest, ::testing::ValuesIn(HoldSources()),
                         [](const auto& info) { return info.param.name; });

TEST_F(InputTest, TheRightTriggerHoldsOnlyBeyondHalfWay) {
    struct Case {
        float value;
        bool held;
    };
    // The comparison is strict: exactly 0.5 does not hold, 0.51 does. The trigger is not released
    // between cases, so only the held flag is checked; going from 0.51 to 1.0 is no new press.
    for (const Case c : {Case{0.3f, false}, Case{0.5f, false}, Case{0.51f, true}, Case{1.0f, true}}) {
        player.SetGamepadAxis(GamepadAxis::RightTrigger, c.value);
        Frame();
        EXPECT_EQ(Input::GetHold(), c.held) << c.value;
    }
}

TEST_F(InputTest, OtherButtonsAndTheLeftTriggerDoNotHold) {
    player.Push(InputEvent::MouseDown(1, {10, 20}));
    player.SetGamepadAxis(GamepadAxis::LeftTrigger, 1.0f);
    player.KeyDown(KeyCode::Return);
    player.GamepadButtonDown(GamepadButton::South);
    Frame();
    EXPECT_EQ(Hold(), (Seen{false, false, false}));
}

TEST_F(InputTest, OverlappingSourcesMakeOneHoldThatEndsWithTheLastOfThem) {
    std::vector<Seen> seen;
    auto step = [&](const std::function<void()>& act) {
        act();
        Frame();
        seen.push_back(Hold());
    };
    step([&] { player.KeyDown(KeyCode::Space); });
    step([&] { player.PointerDown({300, 400}); });
    step([&] { player.KeyUp(KeyCode::Space); });
    // The trigger goes down a frame before the finger lifts, as the finger went down before Space
    // was released. At least one source is thus active until the last step, so down appears only
    // in the first frame and up only in the last.
    step([&] { player.SetGamepadAxis(GamepadAxis::RightTrigger, 1.0f); });
    step([&] { player.PointerUp(); });
    step([&] { player.SetGamepadAxis(GamepadAxis::RightTrigger, 0.0f); });
    const std::vector<Seen> expected{{true, true, false},  {true, false, false}, {true, false, false},
                                     {true, false, false}, {true, false, false}, {false, false, true}};
    EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, AFingerLiftedAndPressedAgainAcrossFramesGivesANewHold) {
    player.Tap({100, 100});
    player.Tap({100, 100});
    std::vector<Seen> seen;
    // Two taps queue four changes of one pointer, and each waits for its own frame, so four frames
    // are needed to see them all.
    for (int i = 0; i < 4; ++i) {
        Frame();
        seen.push_back(Hold());
    }
    const std::vector<Seen> expected{
        {true, true, false}, {false, false, true}, {true, true, false}, {false, false, true}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace engine
