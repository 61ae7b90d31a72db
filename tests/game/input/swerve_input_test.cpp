/*
 * Drives SwerveInput with made-up pointer positions and compares what it sends with the journal of
 * received events. Initialize divides the sensitivity by the screen width, so each test calls it
 * once before any pointer event. A drag then gives OnHoldStart, one OnStationary with the scaled
 * movement for each sample, and OnHoldFinish when lifted.
 */
#include "game/input/swerve_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/pointer_event_data.h"
#include "input_controls_rig.h"

namespace {

using engine::Vec2;
using input_test::Axis;
using ::testing::ElementsAre;
using Vorn::InputSystem::SwerveInput;

class SwerveInputTest : public input_test::InputControlsTest {
protected:
    SwerveInputTest() : pad(Area<SwerveInput>()) { pad.sensitivity = 2.0f; }
    SwerveInput& pad;
};

TEST_F(SwerveInputTest, EachSampleSendsTheMovementSinceTheLastOneScaledByTheScreenWidth) {
    pad.Initialize();
    pad.SetInput(true);
    // With sensitivity 2 over a width of 1024, a move of 256 pixels sends 256 * 2 / 1024 = 0.5, on
    // the vertical axis too.
    Drag(Vec2(100, 500), {Vec2(356, 500), Vec2(356, 756), Vec2(100, 500)});
    Lift();
    EXPECT_THAT(
        journal->seen,
        ElementsAre(Axis{EventTypes::OnHoldStart, 0, 0}, Axis{EventTypes::OnStationary, 0.5f, 0},
                    Axis{EventTypes::OnStationary, 0, 0.5f}, Axis{EventTypes::OnStationary, -0.5f, -0.5f},
                    Axis{EventTypes::OnHoldFinish, 0, 0}));
    for (const Axis& a : journal->seen) EXPECT_EQ(a.record, &pad.axisArgs) << "one record, reused";
}

TEST_F(SwerveInputTest, ASampleThatDidNotMoveSendsZero) {
    pad.Initialize();
    engine::PointerEventData data;
    data.position = Vec2(200, 300);
    pad.OnPointerDown(data);
    data.position = Vec2(260, 300);
    pad.OnDrag(data);
    // The first drag already made (260, 300) the last position, so the same data again is a
    // movement of zero.
    pad.OnDrag(data);
    ASSERT_EQ(journal->seen.size(), 3u);
    EXPECT_EQ(journal->seen[2], (Axis{EventTypes::OnStationary, 0, 0}));
}

TEST_F(SwerveInputTest, InitialisingTwiceDividesTheSensitivityTwice) {
    pad.Initialize();
    EXPECT_FLOAT_EQ(pad.sensitivity, 2.0f / 1024.0f);
    pad.Initialize();
    EXPECT_FLOAT_EQ(pad.sensitivity, 2.0f / 1024.0f / 1024.0f);
}

TEST_F(SwerveInputTest, WithoutInputNothingReachesThePad) {
    pad.Initialize();
    pad.SetInput(false);
    Drag(Vec2(100, 500), {Vec2(300, 500)});
    Lift();
    EXPECT_TRUE(journal->seen.empty());
}

}  // namespace
