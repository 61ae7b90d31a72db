/*
 * Checks how keys and the left stick become the Horizontal and Vertical axes, both eased and raw.
 * Keys move the eased value by a fixed step per frame, so the number of frames run before a query
 * is part of each expectation. The raw value jumps at once, and the stick skips the easing but
 * passes through a dead zone. Events go in through the scripted player, while the easing settings
 * are changed on the input system itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "input_test_support.h"

namespace engine {
namespace {

using testing::InputTest;

// At 1/60 s per frame the default rates (3 per second) move the eased value 0.05 per frame.
constexpr float kStep = 3.0f / 60.0f;

class AxisTest : public InputTest {
protected:
    // GetAxis("Horizontal") after each of `frames` frames.
    std::vector<float> Horizontal(int frames) {
        std::vector<float> values;
        for (int i = 0; i < frames; ++i) {
            Frame();
            values.push_back(Input::GetAxis("Horizontal"));
        }
        return values;
    }
};

// The sizes are compared first because the loop indexes both lists by the same i. The tolerance
// allows for the rounding that builds up when a step is added frame after frame.
MATCHER_P(NearAll, expected, "") {
    if (arg.size() != expected.size()) return false;
    for (size_t i = 0; i < arg.size(); ++i) {
        if (std::fabs(arg[i] - expected[i]) > 1e-4f) return false;
    }
    return true;
}

TEST_F(AxisTest, KeysEaseTowardTheirDirectionAndBackWhileRawJumps) {
    player.KeyDown(KeyCode::RightArrow);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), kStep, 1e-5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // With the frame above this makes 20 frames, and 20 * 0.05 = 1.0 reaches the end exactly.
    Frames(19);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "reaches the end in 1/3 s and stays";
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    player.KeyUp(KeyCode::RightArrow);
    EXPECT_THAT(Horizontal(3), NearAll(std::vector<float>{1 - kStep, 1 - 2 * kStep, 1 - 3 * kStep}));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // From 0.85 the value needs 17 more frames to reach 0. The three extra ones show that it stops
    // there and does not go negative.
    Frames(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(AxisTest, TurningTheOtherWaySnapsThroughZero) {
    player.KeyDown(KeyCode::D);
    Frames(10);
    ASSERT_NEAR(Input::GetAxis("Horizontal"), 10 * kStep, 1e-4f);
    player.KeyUp(KeyCode::D);
    player.KeyDown(KeyCode::A);  // another key: both changes apply in the same frame
    Frame();
    // The value stood at 0.5. Snap drops it to 0 before the step, giving -0.05; without it the
    // result would be 0.45.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -kStep, 1e-5f);

    VirtualAxisSettings smooth;
    smooth.snap = false;
    system.SetAxisSettings(smooth);
    player.KeyUp(KeyCode::A);
    player.KeyDown(KeyCode::RightArrow);
    // The new settings keep the current value, so this frame moves it from -0.05 by 0.05 to 0.
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5f) << "without snap it passes through zero";
}

TEST_F(AxisTest, OppositeKeysCancelAndEachAxisHasItsOwnKeys) {
    player.KeyDown(KeyCode::LeftArrow);
    player.KeyDown(KeyCode::RightArrow);
    player.KeyDown(KeyCode::W);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    player.KeyDown(KeyCode::DownArrow);
    player.KeyUp(KeyCode::W);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
}

struct StickCase {
    float stick;
    float expected;
};

class StickAxisTest : public InputTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickAxisTest, TheStickPassesItsDeadZoneWithoutEasing) {
    player.SetGamepadAxis(GamepadAxis::LeftStickX, GetParam().stick);
    // The vertical stick gets the opposite sign, so each case covers both axes and both directions
    // in a single frame.
    player.SetGamepadAxis(GamepadAxis::LeftStickY, -GetParam().stick);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), GetParam().expected, 1e-5f);
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), GetParam().expected, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -GetParam().expected, 1e-5f);
}

// Beyond the dead zone the remaining travel is stretched over the full range: (0.595 - 0.19) / (1
// - 0.19) = 0.405 / 0.81 = 0.5. The output therefore starts from 0 without a jump and still
// reaches 1.
INSTANTIATE_TEST_SUITE_P(DeadZone, StickAxisTest,
                         ::testing::Values(StickCase{0.0f, 0.0f}, StickCase{0.19f, 0.0f},
                                           StickCase{-0.1f, 0.0f}, StickCase{0.595f, 0.5f},
                                           StickCase{-0.595f, -0.5f}, StickCase{1.0f, 1.0f},
                                           StickCase{-1.0f, -1.0f}));

TEST_F(AxisTest, KeysAndStickTogetherGiveTheOneFartherFromZero) {
    player.SetGamepadAxis(GamepadAxis::LeftStickX, -1.0f);
    player.KeyDown(KeyCode::RightArrow);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f) << "the stick beats the barely eased key";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f) << "raw key and stick tie: the key comes first";
    player.SetGamepadAxis(GamepadAxis::LeftStickX, 0.0f);
    Frame();
    // The key went on easing while the stick hid it, so the second frame already shows two steps,
    // 0.1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 2 * kStep, 1e-5f);
}

TEST_F(AxisTest, AxesEaseOnUnscaledTimeSoTheyWorkWhilePaused) {
    Time::SetTimeScale(0.0f);
    player.KeyDown(KeyCode::RightArrow);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), kStep, 1e-5f);
}

TEST_F(AxisTest, SettingsAreChecked) {
    VirtualAxisSettings bad;
    bad.sensitivity = -1.0f;
    EXPECT_THROW(system.SetAxisSettings(bad), ArgumentError);
    // Resetting to the defaults leaves one bad field per check, so each refusal can be traced to
    // that field.
    bad = {};
    bad.gravity = std::numeric_limits<float>::infinity();
    EXPECT_THROW(system.SetAxisSettings(bad), ArgumentError);
    bad = {};
    bad.stickDeadZone = 1.0f;
    EXPECT_THROW(system.SetAxisSettings(bad), ArgumentError);
    EXPECT_FLOAT_EQ(system.axisSettings().sensitivity, 3.0f) << "a refused setting changes nothing";
}

}  // namespace
}  // namespace engine
