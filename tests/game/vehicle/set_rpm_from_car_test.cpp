// The engine sound of the player's car: revs towards the speed, the pedal from the throttle, and the
// component's own simulated shifts, on a real synthesiser beside a real gear system.
#include "game/vehicle/set_rpm_from_car.h"

#include <gtest/gtest.h>

#include "engine/audio/engine_sound_synth.h"
#include "engine/core/errors.h"
#include "vehicle_test_support.h"

namespace vehicle_test {
namespace {

using Pedal = SetRPMFromCar::ReleaseGasPedal;

class SetRPMFromCarTest : public ::testing::Test {
protected:
    SetRPMFromCarTest() {
        // A top speed with NOS of 100.
        world.data.MaxSpeed = 80.0f;
        world.data.NossAppendSpeed = 20.0f;
        synth = &world.car->AddComponent<engine::EngineSoundSynth>();
        rpm = &world.car->AddComponent<SetRPMFromCar>();
        world.gears->Initialize();
    }

    // The frames, in the next `frames`, whose pedal read released.
    int ReleasedFrames(int frames) {
        int released = 0;
        for (int i = 0; i < frames; ++i) {
            world.app.RunFrame();
            if (!synth->gasPedalPressing) ++released;
        }
        return released;
    }

    PlayerCarWorld world;
    engine::EngineSoundSynth* synth = nullptr;
    SetRPMFromCar* rpm = nullptr;
};

TEST_F(SetRPMFromCarTest, InitialiseGivesTheSynthesiserItsLimitAndTheTopSpeedWithNos) {
    rpm->Initialize();
    EXPECT_FLOAT_EQ(synth->maxRPMLimit, 6800.0f);
    EXPECT_FLOAT_EQ(synth->carMaxSpeed, 100.0f);
}

TEST_F(SetRPMFromCarTest, WithoutASynthesiserInitialiseFailsAndTheComponentStaysInert) {
    engine::GameObject& bare = world.car->CreateChild("NoSound");
    auto& lonely = bare.AddComponent<SetRPMFromCar>();
    EXPECT_THROW(lonely.Initialize(), engine::NullReferenceError);
    world.SetSpeed(90.0f);
    world.RunSeconds(0.5);
    EXPECT_EQ(lonely.GearNum(), 0);
}

TEST_F(SetRPMFromCarTest, NothingMovesBeforeInitialise) {
    const float idle = synth->engineCurrentRPM;
    world.SetSpeed(50.0f);
    world.RunSeconds(0.5);
    EXPECT_EQ(synth->engineCurrentRPM, idle);
    EXPECT_EQ(rpm->GearNum(), 0);
    EXPECT_FALSE(rpm->ChangingGear());
}

TEST_F(SetRPMFromCarTest, ASteadyHalfSpeedSettlesAt3500RpmInSimulatedGearTwo) {
    rpm->Initialize();
    world.SetSpeed(50.0f);
    world.app.RunFrame();
    // The revs close 1.25 per second of the gap, from the synthesiser's idle.
    EXPECT_NEAR(synth->engineCurrentRPM, 800.0f + (3500.0f - 800.0f) * 1.25f / 60.0f, 0.5f);
    world.RunSeconds(12.0);
    EXPECT_NEAR(synth->engineCurrentRPM, 3500.0f, 0.5f);
    EXPECT_EQ(synth->carCurrentSpeed, 50.0f);
    // 0.5 lies between 0.4 and 0.6.
    EXPECT_EQ(rpm->GearNum(), 2);
    EXPECT_FALSE(rpm->ChangingGear());
    EXPECT_FALSE(synth->isShifting);
}

TEST_F(SetRPMFromCarTest, GearsMoveOneStepPerFrameAndEachShiftHoldsTheFlagForItsWait) {
    rpm->Initialize();
    world.SetSpeed(90.0f);
    for (int expected : {1, 2, 3, 4, 4}) {
        world.app.RunFrame();
        EXPECT_EQ(rpm->GearNum(), expected);
    }
    world.RunSeconds(0.3);
    EXPECT_FALSE(rpm->ChangingGear());

    world.SetSpeed(10.0f);
    world.app.RunFrame();
    EXPECT_EQ(rpm->GearNum(), 3);
    EXPECT_TRUE(rpm->ChangingGear());
    world.app.RunFrame();
    EXPECT_EQ(rpm->GearNum(), 2);
    world.RunSeconds(0.5);
    EXPECT_EQ(rpm->GearNum(), 0);
    EXPECT_FALSE(rpm->ChangingGear());
    EXPECT_EQ(synth->isShifting, false);
}

TEST_F(SetRPMFromCarTest, FullThrottleReadsReleasedForTheTwoTenthsOfEachShift) {
    rpm->Initialize();
    world.move->AccelerationInput = 1.0f;
    // The first frame reads the pedal before the start-up shift begins; the shift then lasts 0.2 s.
    world.app.RunFrame();
    EXPECT_TRUE(synth->gasPedalPressing);
    EXPECT_TRUE(rpm->ChangingGear());
    EXPECT_NEAR(ReleasedFrames(30), 12, 1);
    EXPECT_TRUE(synth->gasPedalPressing);

    // A real shift, with the pedal held through it when the designer says so.
    rpm->ReleaseGasPedalAtShifting = Pedal::False;
    world.SetSpeed(30.0f);
    EXPECT_EQ(ReleasedFrames(30), 0);
    EXPECT_EQ(rpm->GearNum(), 1);
}

struct PedalCase {
    float input;
    bool pressing;
    bool reversing;
};

class PedalInputTest : public SetRPMFromCarTest, public ::testing::WithParamInterface<PedalCase> {};

// Each starts from both flags set, after the start-up shift is over.
TEST_P(PedalInputTest, TheThrottleSetsThePedalAndBelowTheNegativeDeadZoneNothingChanges) {
    const PedalCase c = GetParam();
    rpm->Initialize();
    world.RunSeconds(0.5);
    synth->gasPedalPressing = true;
    synth->isReversing = true;
    world.move->AccelerationInput = c.input;
    world.app.RunFrame();
    EXPECT_EQ(synth->gasPedalPressing, c.pressing);
    EXPECT_EQ(synth->isReversing, c.reversing);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PedalInputTest,
                         ::testing::Values(PedalCase{1.0f, true, false}, PedalCase{0.1f, true, false},
                                           PedalCase{0.05f, false, false}, PedalCase{-0.05f, false, false},
                                           PedalCase{-0.1f, true, true}, PedalCase{-0.5f, true, true}));

TEST_F(SetRPMFromCarTest, WithoutTheCarsScriptOnlyTheSimulatedGearsMove) {
    world.infos->PlayerMoveController = nullptr;
    rpm->Initialize();
    const float idle = synth->engineCurrentRPM;
    world.SetSpeed(50.0f);
    world.RunSeconds(1.0);
    EXPECT_EQ(synth->engineCurrentRPM, idle);
    EXPECT_EQ(synth->carCurrentSpeed, 0.0f);
    EXPECT_EQ(rpm->GearNum(), 2);
}

}  // namespace
}  // namespace vehicle_test
