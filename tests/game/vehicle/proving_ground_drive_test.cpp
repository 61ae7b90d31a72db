// Driving the raycast car about the proving ground as a player would: how it turns and slides, the skid
// trails and smoke it leaves, its engine sound, and putting it back on its wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/engine_sound_synth.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/input/gamepad.h"
#include "game/content/content.h"
#include "game/vehicle/audio_system.h"
#include "game/vehicle/reset_vehicle.h"
#include "game/vehicle/skidmarks.h"
#include "game/vehicle/tire_smoke.h"
#include "game/vehicle/vehicle_engine_revs.h"
#include "proving_ground_support.h"

namespace {

using engine::Vec3;
using vehicle_test::ProvingGroundTest;
namespace Vector3 = engine::Vector3;

TEST(ProvingGroundScene, IsAStartableSceneThatStandsAlone) {
    testing_support::GameWorld world;
    const std::vector<std::string> names = game::content::StartableSceneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), game::content::kProvingGroundScene), names.end());
    EXPECT_EQ(game::content::StartInScene(game::content::kProvingGroundScene),
              game::content::kProvingGroundScene);
}

// A turn held for `frames` at full lock after coasting up to `speed`; what the car did on the way.
struct TurnRecord {
    float widestSlide = 0.0f;
    float lowestUp = 1.0f;
    int framesOnFewerThanThreeWheels = 0;
    int smokingFrames = 0;
    int darkestAlpha = 0;
};

class DrivingTest : public ProvingGroundTest {
protected:
    // Coasting (no throttle) from `speed` with the stick at `stick` for `frames`, the brake held or not.
    TurnRecord CoastTurn(float speed, float stick, int frames, bool brake = false) {
        RunSeconds(1.0);
        body->SetVelocity(Car().forward() * speed);
        RunFrames(1);
        markStart = car->SkidmarkRenderer()->NextIndex();
        input.SetGamepadAxis(engine::GamepadAxis::LeftStickX, stick);
        if (brake) input.KeyDown(engine::KeyCode::Space);
        TurnRecord record;
        for (int frame = 0; frame < frames; ++frame) {
            RunFrames(1);
            record.widestSlide = std::max(record.widestSlide, std::abs(SideSpeed()));
            record.lowestUp = std::min(record.lowestUp, Car().up().y);
            if (GroundedWheels() < 3) ++record.framesOnFewerThanThreeWheels;
            if (AnySmoke()) ++record.smokingFrames;
        }
        record.darkestAlpha = DarkestSectionSince(markStart);
        return record;
    }
    bool AnySmoke() const {
        for (const auto& skid : car->wheelSkids) {
            if (skid->smoke->smoke->isPlaying()) return true;
        }
        return false;
    }
    int SectionsSince(int32_t start) const {
        const int32_t now = car->SkidmarkRenderer()->NextIndex();
        return (now - start + Torvik::Skidmarks::MaxSkidMarks) % Torvik::Skidmarks::MaxSkidMarks;
    }
    int DarkestSectionSince(int32_t start) const {
        int darkest = 0;
        const Torvik::Skidmarks& marks = *car->SkidmarkRenderer();
        for (int k = 0; k < SectionsSince(start); ++k) {
            darkest =
                std::max<int>(darkest, marks.Section((start + k) % Torvik::Skidmarks::MaxSkidMarks).Colour.a);
        }
        return darkest;
    }

    int32_t markStart = 0;
};

TEST_F(DrivingTest, AtModerateSpeedAFullLockTurnsWithoutRollingOver) {
    const TurnRecord turn = CoastTurn(15.0f, 1.0f, 180);
    EXPECT_GT(turn.lowestUp, 0.95f);
    EXPECT_EQ(turn.framesOnFewerThanThreeWheels, 0);
    // It turned: the heading swung well round.
    EXPECT_LT(Car().forward().z, 0.5f);
}

TEST_F(DrivingTest, TurnedHardAtSpeedItSlidesAndThenRecovers) {
    // The grip fades with speed: held at full lock the tail lets go.
    const TurnRecord turn = CoastTurn(38.0f, 1.0f, 240);
    EXPECT_GT(turn.widestSlide, 2.0f);
    EXPECT_GT(turn.lowestUp, 0.8f);
    input.SetGamepadAxis(engine::GamepadAxis::LeftStickX, 0.0f);
    RunSeconds(3.0);
    EXPECT_LT(std::abs(SideSpeed()), 0.5f);
    EXPECT_EQ(GroundedWheels(), 4);
    EXPECT_GT(Car().up().y, 0.98f);
}

// Braked into a turn the rear wheels lock and let go sideways: the car swings round in smoke.
TEST_F(DrivingTest, AHardBrakedTurnAtSpeedLaysDarkTrailsAndSmokes) {
    const TurnRecord turn = CoastTurn(30.0f, 1.0f, 120, true);
    EXPECT_GT(SectionsSince(markStart), 100);
    EXPECT_GT(turn.darkestAlpha, 80);
    EXPECT_GT(turn.smokingFrames, 30);
    EXPECT_GT(turn.widestSlide, 4.0f);
    EXPECT_GT(turn.lowestUp, 0.9f);
    // Once the car stands, the trails close and the smoke stops.
    RunSeconds(2.0);
    EXPECT_FALSE(AnySmoke());
    for (const auto& skid : car->wheelSkids) EXPECT_EQ(skid->LastSkid(), -1);
}

TEST_F(DrivingTest, GentleDrivingLeavesNoTrailToSeeAndNoSmoke) {
    const TurnRecord turn = CoastTurn(10.0f, 0.3f, 180);
    // The slightest slip still writes sections, far too faint to see (a few of 255).
    EXPECT_LT(turn.darkestAlpha, 8);
    EXPECT_EQ(turn.smokingFrames, 0);
    EXPECT_EQ(turn.framesOnFewerThanThreeWheels, 0);
}

TEST_F(DrivingTest, AFullThrottleStartSpinsTheWheelsIntoSmokeThatFadesWithSpeed) {
    RunSeconds(1.0);
    input.KeyDown(engine::KeyCode::W);
    RunSeconds(0.5);
    EXPECT_TRUE(AnySmoke());
    for (const float slip : car->forwardSlip) EXPECT_GT(slip, 0.5f);
    RunSeconds(8.0);
    EXPECT_FALSE(AnySmoke());
    for (const float slip : car->forwardSlip) EXPECT_LT(slip, 0.1f);
}

TEST_F(DrivingTest, TheSkidTrailFollowsTheWheelsOnTheGround) {
    CoastTurn(30.0f, 1.0f, 30, true);
    const Torvik::Skidmarks& marks = *car->SkidmarkRenderer();
    const auto& last = marks.Section((marks.NextIndex() + Torvik::Skidmarks::MaxSkidMarks - 1) %
                                     Torvik::Skidmarks::MaxSkidMarks);
    // Just above the pad, near one of the wheels.
    EXPECT_NEAR(last.Pos.y, Torvik::Skidmarks::contact_Offset, 0.01f);
    float nearest = 1e9f;
    for (const auto& wheel : car->Wheels) {
        const Vec3 foot = wheel->position() - Vec3(0.0f, car->wheelRadius, 0.0f);
        nearest = std::min(nearest, Vector3::Distance(foot, last.Pos));
    }
    EXPECT_LT(nearest, 1.0f);
    EXPECT_FLOAT_EQ(marks.SkidmarkWidth, car->skidmarkWidth);
}

TEST_F(ProvingGroundTest, OverTheBumpsTheSuspensionWorksAndTheCarStaysOnItsLine) {
    const Vec3 bumps = game::content::kProvingGroundBumps;
    PlaceAt(Vec3(bumps.x, game::content::kProvingGroundStart.y, bumps.z - 15.0f));
    RunSeconds(1.0);
    body->SetVelocity(Vec3(0.0f, 0.0f, 12.0f));
    // Part throttle: the stick's dead zone takes a fifth of its travel.
    input.SetGamepadAxis(engine::GamepadAxis::LeftStickY, 0.5f);
    float lowWheel = 1e9f, highWheel = -1e9f, lowestUp = 1.0f;
    int grounded = 0, frames = 0;
    while (Car().position().z < bumps.z + game::content::kProvingGroundBumpsLength - 5.0f && frames < 900) {
        RunFrames(1);
        ++frames;
        if (Car().position().z < bumps.z + 2.0f) continue;
        const float travel = car->Wheels[2]->localPosition().y;
        lowWheel = std::min(lowWheel, travel);
        highWheel = std::max(highWheel, travel);
        lowestUp = std::min(lowestUp, Car().up().y);
        grounded += GroundedWheels() >= 3 ? 1 : 0;
    }
    ASSERT_LT(frames, 900);
    // The wheels rise and fall over the crests while the body rides far more level.
    EXPECT_GT(highWheel - lowWheel, 0.08f);
    EXPECT_GT(lowestUp, 0.97f);
    EXPECT_NEAR(Car().position().x, bumps.x, 1.0f);
    EXPECT_GT(grounded, frames * 3 / 4);
}

// Half way round the far bend of the loop, where the road leans in by its full bank.
TEST_F(ProvingGroundTest, TheLoopsBankedBendHoldsAParkedCarAndCarriesAFastOne) {
    namespace pg = game::content;
    const float bank = pg::kProvingGroundLoopBank * engine::Mathf::Deg2Rad;
    const float across = pg::kProvingGroundLoopWidth * 0.5f;
    const Vec3 apex = pg::kProvingGroundLoopCentre + Vec3(0.0f, 0.0f, pg::kProvingGroundLoopStraight * 0.5f);
    const Vec3 inner = apex + Vec3(0.0f, 0.0f, pg::kProvingGroundLoopRadius - across);
    const Vec3 middle = inner + Vec3(0.0f, across * std::sin(bank) + 0.9f, across * std::cos(bank));
    body->SetPosition(middle);
    // Facing along the bend (towards -X there), leaning with the road.
    body->SetRotation(engine::Quaternion::Euler(0.0f, -90.0f, -pg::kProvingGroundLoopBank));
    RunSeconds(2.0);
    EXPECT_EQ(GroundedWheels(), 4);
    EXPECT_NEAR(Car().up().y, std::cos(bank), 0.02f);
    EXPECT_LT(Vector3::Distance(Car().position(), middle), 1.0f);

    // At speed the bank leans into the turn: steering round, the car keeps to the road and its wheels.
    body->SetVelocity(Car().forward() * 20.0f);
    input.SetGamepadAxis(engine::GamepadAxis::LeftStickX, -0.45f);
    int onRoad = 0;
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        const Vec3 flat = Car().position() - apex;
        const float radius = std::sqrt(flat.x * flat.x + flat.z * flat.z);
        if (std::abs(radius - pg::kProvingGroundLoopRadius) < across && GroundedWheels() >= 3) ++onRoad;
    }
    EXPECT_GT(onRoad, 80);
    EXPECT_GT(Car().up().y, 0.9f);
}

// A driver that holds the road's middle round the whole loop, through the pad's stick: it stays on the
// road and on its wheels all the way, through both bends and the junctions where their banks come in.
TEST_F(ProvingGroundTest, AWholeLapOfTheLoopStaysOnTheRoad) {
    namespace pg = game::content;
    const Vec3 centre = pg::kProvingGroundLoopCentre;
    const float half = pg::kProvingGroundLoopStraight * 0.5f;
    PlaceAt(centre + Vec3(pg::kProvingGroundLoopRadius, 1.0f, -half + 5.0f));
    RunSeconds(1.0);
    float travelled = 0.0f, widest = 0.0f, lowestUp = 1.0f;
    int frames = 0, airborne = 0;
    while (travelled < 660.0f && frames < 60 * 60) {
        const Vec3 p = Car().position() - centre;
        const Vec3 onSpine(0.0f, 0.0f, std::clamp(p.z, -half, half));
        const Vec3 radial = Vector3::Normalize(Vec3(p.x, 0.0f, p.z) - onSpine);
        const float off = Vector3::Magnitude(Vec3(p.x, 0.0f, p.z) - onSpine) - pg::kProvingGroundLoopRadius;
        const Vec3 along(-radial.z, 0.0f, radial.x);
        const Vec3 wanted = Vector3::Normalize(along - radial * (0.15f * off));
        const float turn = Vector3::SignedAngle(Car().forward(), wanted, Vec3(0.0f, 1.0f, 0.0f));
        input.SetGamepadAxis(engine::GamepadAxis::LeftStickX, std::clamp(turn / 8.0f, -1.0f, 1.0f));
        input.SetGamepadAxis(engine::GamepadAxis::LeftStickY, ForwardSpeed() < 20.0f ? 0.6f : 0.0f);
        RunFrames(1);
        ++frames;
        travelled += ForwardSpeed() / 60.0f;
        widest = std::max(widest, std::abs(off));
        lowestUp = std::min(lowestUp, Car().up().y);
        if (GroundedWheels() < 3) ++airborne;
    }
    EXPECT_GE(travelled, 660.0f);
    EXPECT_LT(widest, pg::kProvingGroundLoopWidth * 0.5f - 1.0f);
    EXPECT_GT(lowestUp, 0.9f);
    EXPECT_LT(airborne, 10);
}

TEST_F(ProvingGroundTest, ResetPutsACarLyingOnItsRoofBackOnItsWheels) {
    body->SetPosition(Vec3(0.0f, 2.0f, 10.0f));
    body->SetRotation(engine::Quaternion::Euler(0.0f, 40.0f, 180.0f));
    RunSeconds(2.0);
    ASSERT_LT(Car().up().y, -0.9f);
    EXPECT_EQ(GroundedWheels(), 0);
    const float lying = Car().position().y;

    input.KeyPress(engine::KeyCode::R);
    RunFrames(1);
    // Lifted and upright at once, facing the world's forward axis.
    EXPECT_NEAR(Car().position().y, lying + Torvik::ResetVehicle::kLift, 0.05f);
    EXPECT_GT(Car().up().y, 0.999f);
    EXPECT_GT(Car().forward().z, 0.999f);

    RunSeconds(2.0);
    EXPECT_EQ(GroundedWheels(), 4);
    EXPECT_GT(Car().up().y, 0.99f);
}

TEST_F(ProvingGroundTest, TheEngineIsLoudUnderThrottleAndSettlesToHalfOffIt) {
    auto* audio = car->gameObject().GetComponent<Torvik::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    engine::EngineSoundSynth& synth = audio->engineSound.Checked();
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(synth.volume, Torvik::AudioSystem::kIdleVolume);
    input.KeyDown(engine::KeyCode::W);
    RunSeconds(0.2);
    // A hundredth per physics step: not there yet, but on the way.
    EXPECT_GT(synth.volume, 0.55f);
    EXPECT_LT(synth.volume, 0.95f);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(synth.volume, Torvik::AudioSystem::kThrottleVolume);
    input.KeyUp(engine::KeyCode::W);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(synth.volume, Torvik::AudioSystem::kIdleVolume);
}

TEST_F(ProvingGroundTest, TheRevsRiseWithTheRoadSpeedAndShiftThroughTheGears) {
    auto* revs = car->gameObject().GetComponent<Torvik::VehicleEngineRevs>();
    ASSERT_NE(revs, nullptr);
    engine::EngineSoundSynth& synth = revs->engineSound.Checked();
    RunSeconds(1.0);
    EXPECT_NEAR(synth.engineCurrentRPM, synth.idleRPM, 50.0f);
    EXPECT_FALSE(synth.gasPedalPressing);
    input.KeyDown(engine::KeyCode::W);
    RunSeconds(0.5);
    EXPECT_TRUE(synth.gasPedalPressing || synth.isShifting);
    EXPECT_GT(synth.engineCurrentRPM, synth.idleRPM + 1000.0f);
    std::vector<int32_t> gears{revs->Gear()};
    while (ForwardSpeed() < 0.95f * car->MaxSpeed && engine::Time::time() < 20.0f) {
        RunFrames(1);
        if (revs->Gear() != gears.back()) gears.push_back(revs->Gear());
    }
    EXPECT_EQ(gears, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_NEAR(synth.carCurrentSpeed, ForwardSpeed(), 0.5f);
    EXPECT_GT(synth.engineCurrentRPM, 0.7f * revs->carMaxRPM);
}

}  // namespace
