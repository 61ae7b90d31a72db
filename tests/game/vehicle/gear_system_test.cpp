// The gear and revs of the player's car, measured from the velocity of its real rigid body.
#include "game/vehicle/gear_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicle_test_support.h"

namespace vehicle_test {
namespace {

using Torvik::GearSystem;

class GearSystemTest : public ::testing::Test {
protected:
    GearSystemTest() {
        world.gears->maxSpeed = 200.0f;
        world.gears->noOfGears = 5;
    }

    // Runs one frame at `speed` and answers the gear it gave.
    int32_t GearAt(float speed) {
        world.SetSpeed(speed);
        world.app.RunFrame();
        return world.gears->CurrentGearProperty();
    }

    PlayerCarWorld world;
    GearSystem& gears = *world.gears;
};

TEST_F(GearSystemTest, DoesNothingUntilInitialised) {
    world.SetSpeed(100.0f);
    world.RunSeconds(0.5);
    EXPECT_EQ(gears._carSpeed, 0.0f);
    EXPECT_EQ(gears.CurrentGearProperty(), 0);
    EXPECT_EQ(gears.Revs(), 0.0f);
}

struct SpeedCase {
    float speed;
    float measured;
    int32_t gear;
};

class GearTableTest : public GearSystemTest, public ::testing::WithParamInterface<SpeedCase> {};

// The construction table 40, 80, 120, 160, 220; the speed is rounded half to even before the test.
TEST_P(GearTableTest, TheGearIsTheNumberOfThresholdsTheRoundedSpeedExceeds) {
    const SpeedCase c = GetParam();
    gears.Initialize();
    EXPECT_EQ(GearAt(c.speed), c.gear);
    EXPECT_EQ(gears._carSpeed, c.measured);
}

INSTANTIATE_TEST_SUITE_P(Speeds, GearTableTest,
                         ::testing::Values(SpeedCase{0.0f, 0.0f, 0}, SpeedCase{2.5f, 2.0f, 0},
                                           SpeedCase{3.5f, 4.0f, 0}, SpeedCase{40.0f, 40.0f, 0},
                                           SpeedCase{40.4f, 40.0f, 0}, SpeedCase{40.6f, 41.0f, 1},
                                           SpeedCase{80.5f, 80.0f, 1}, SpeedCase{81.5f, 82.0f, 2},
                                           SpeedCase{220.0f, 220.0f, 4}, SpeedCase{250.0f, 250.0f, 5}));

TEST_F(GearSystemTest, TheSpeedRangeIsTheCurrentGearsLimitsAndOpenAboveTheTable) {
    gears.Initialize();
    EXPECT_EQ(gears.GearCount(), 5);
    struct {
        float speed;
        engine::Vec2 range;
    } cases[] = {{10.0f, {0.0f, 40.0f}},
                 {100.0f, {80.0f, 120.0f}},
                 {200.0f, {160.0f, 220.0f}},
                 {250.0f, {220.0f, std::numeric_limits<float>::infinity()}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        GearAt(c.speed);
        EXPECT_EQ(gears.GetSpeedRange(), c.range);
    }
}

TEST_F(GearSystemTest, AReplacedTableDecidesTheGearsAndAnEmptyOneStaysInFirst) {
    gears.gearSpeeds = {10, 20};
    gears.Initialize();
    EXPECT_EQ(gears.GearCount(), 2);
    EXPECT_EQ(GearAt(15.0f), 1);
    EXPECT_EQ(GearAt(30.0f), 2);

    gears.gearSpeeds.clear();
    EXPECT_EQ(GearAt(30.0f), 0);
    EXPECT_EQ(gears.GetSpeedRange(), engine::Vec2(0.0f, std::numeric_limits<float>::infinity()));
}

// The revs of a frame use the gear of the frame before: a car that is suddenly at 100 revs as if in
// first gear (target 1) while the gear jumps to 2 in the same frame.
TEST_F(GearSystemTest, TheRevsOfAFrameUseThePreviousGearAndTheFactorMovesAtFivePerSecond) {
    gears.Initialize();
    GearAt(100.0f);
    const float step = 5.0f * engine::Time::deltaTime();
    EXPECT_EQ(gears.CurrentGearProperty(), 2);
    EXPECT_NEAR(gears.GearFactor(), step, 1e-6f);
    EXPECT_NEAR(gears.Revs(), step, 1e-6f);

    // In gear 2 the target is (0.5 - 0.4) / 0.2 = 0.5; the factor closes a twelfth of the gap per frame.
    float expected = gears.GearFactor();
    for (int frame = 0; frame < 3; ++frame) {
        world.app.RunFrame();
        expected += (0.5f - expected) * step;
        EXPECT_NEAR(gears.GearFactor(), expected, 1e-5f);
    }
}

// With revRangeBoundary 1 a gear's revs run from CurveFactor(gear / gears) to 1: in gear 2 from 0.64.
TEST_F(GearSystemTest, SteadyRevsSitWithinTheGearsShareOfTheRange) {
    gears.Initialize();
    world.SetSpeed(100.0f);
    world.RunSeconds(5.0);
    EXPECT_NEAR(gears.GearFactor(), 0.5f, 1e-4f);
    EXPECT_NEAR(gears.Revs(), 0.64f + 0.36f * 0.5f, 1e-4f);

    // Half the boundary: the range of gear 2 is ULerp(0, 0.5, 0.64) to ULerp(0.5, 1, 0.4).
    gears.revRangeBoundary = 0.5f;
    world.app.RunFrame();
    EXPECT_NEAR(gears.Revs(), GearSystem::ULerp(0.32f, 0.7f, gears.GearFactor()), 1e-4f);
}

TEST(GearSystemMath, ULerpExtrapolatesAndCurveFactorEasesOut) {
    EXPECT_FLOAT_EQ(GearSystem::ULerp(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(GearSystem::ULerp(2.0f, 4.0f, -0.5f), 1.0f);
    EXPECT_FLOAT_EQ(GearSystem::CurveFactor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(GearSystem::CurveFactor(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(GearSystem::CurveFactor(1.0f), 1.0f);
}

}  // namespace
}  // namespace vehicle_test
