// The race camera's feel in a booted level with the real cars, physics and director: a hum of the shake
// that grows with the car's speed, a jolt on a hit that settles within its time, the view widening for
// a moment at a NOS pickup, and the same camera path for the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../race/booted_race.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_noise.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/camera/camera_master.h"
#include "game/race/enemy_ai_system.h"
#include "game/vehicle/camera_feel.h"
#include "game/vehicle/hit_vfx.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// Keeps its car moving at `velocity` every physics step, whatever else drives it.
class Press : public engine::Behaviour {
public:
    Vec3 velocity{0.0f};

protected:
    void FixedUpdate() override { GetComponent<engine::Rigidbody>()->SetVelocity(velocity); }
};

class CameraFeelTest : public race_test::BootedRaceTest {
protected:
    CameraMaster& Director() { return Level().CameraMaster.Checked(); }
    engine::CameraNoise& Noise() { return Director().noise.Checked(); }
    GameObject& Opponent(size_t index) { return Level().EnemyAISystem->EnemyDriverInfos.at(index)->gameObject(); }
    float HorizontalSpeed() {
        const Vec3 v = Body().velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    float BoostWeight() { return Director().fovs.at(static_cast<size_t>(Game::CameraFovs::BoostFov)).weight; }
};

TEST_F(CameraFeelTest, TheShakeRestsWhileTheCarStandsAndHumsUpWithSpeedWithinItsCap) {
    RunFrames(30);
    ASSERT_EQ(HorizontalSpeed(), 0.0f) << "the car stands on the grid";
    EXPECT_EQ(Noise().gain(), 0.0f);

    input.PointerDown(engine::Vec2(540.0f, 400.0f));
    const float cap = Director().maxAmplitude;
    float lastSpeed = 0.0f;
    float lastGain = 0.0f;
    for (int second = 1; second <= 6; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1);
            // The steady part; the pack on the grid may knock the car as well.
            ASSERT_LE(Noise().amplitudeGain, cap) << "second " << second << " frame " << frame;
        }
        const float speed = HorizontalSpeed();
        const float gain = Noise().amplitudeGain;
        SCOPED_TRACE(second);
        // Second by second the car gathers speed, and the hum with it.
        EXPECT_GT(speed, lastSpeed);
        EXPECT_GT(gain, lastGain);
        lastSpeed = speed;
        lastGain = gain;
    }
    ASSERT_GT(lastSpeed, 20.0f) << "the car got up to speed";
    EXPECT_NEAR(lastGain, std::min(lastSpeed / Director().maxSpeed, 1.0f) * cap, 0.02f);
    EXPECT_GT(lastGain, 0.25f * cap);

    // The hum is the whole gain: the director's cap holds at any speed.
    Director().SetSpeedNoiseAmplitude(10.0f * Director().maxSpeed);
    EXPECT_EQ(Noise().gain(), cap);
}

// The player's car floats high above the track with an opponent pressed into it (or dropped onto the
// road) at a chosen closing speed.
struct HitCase {
    const char* name;
    Vec3 offset;        // where the other car starts, from the player's car
    Vec3 pressing;      // its velocity
    bool playerAloft;   // false: the player's car itself is dropped onto the road
    bool jolts;
};

class CameraHitTest : public CameraFeelTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(CameraHitTest, AHitJoltsTheCameraAndTheJoltSettlesWithinItsTime) {
    const HitCase& c = GetParam();
    GameObject& other = Opponent(0);
    engine::Rigidbody& otherBody = *other.GetComponent<engine::Rigidbody>();
    otherBody.SetUseGravity(false);
    Press* pushed = nullptr;
    if (c.playerAloft) {
        Body().SetUseGravity(false);
        Body().SetPosition(Vec3(0.0f, 300.0f, 0.0f));
        otherBody.SetPosition(Vec3(0.0f, 300.0f, 0.0f) + c.offset);
        pushed = &other.AddComponent<Press>();
        Player().gameObject().AddComponent<Press>().velocity = Vec3(0.0f);
    } else {
        otherBody.SetPosition(Vec3(0.0f, 300.0f, 0.0f));
        Body().SetPosition(Body().position() + Vec3(0.0f, 1.5f, 0.0f));
        pushed = &Player().gameObject().AddComponent<Press>();
    }
    pushed->velocity = c.pressing;

    float peak = 0.0f;
    float joltAt = -1.0f;
    float settledAt = -1.0f;
    const float kick = Director().kickSeconds;
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        const float gain = Noise().kickGain();
        if (gain > 0.0f && joltAt < 0.0f) {
            joltAt = static_cast<float>(frame) * kFrame;
            // Held still from the knock on, so that the cars do not part and meet again.
            pushed->velocity = Vec3(0.0f);
        }
        if (joltAt >= 0.0f && gain == 0.0f && settledAt < 0.0f) settledAt = static_cast<float>(frame) * kFrame;
        if (settledAt >= 0.0f) {
            EXPECT_EQ(gain, 0.0f) << "a lasting contact jolts only once; frame " << frame;
        }
        peak = std::max(peak, gain);
    }
    if (c.playerAloft) {
        EXPECT_FALSE(Player().gameObject().GetComponent<HitVfx>()->hitDatas.empty()) << "the cars touch";
    }
    if (!c.jolts) {
        EXPECT_EQ(peak, 0.0f);
        return;
    }
    ASSERT_GE(joltAt, 0.0f) << "no jolt";
    EXPECT_GT(peak, 0.2f * Director().maxKickAmplitude);
    EXPECT_LE(peak, Director().maxKickAmplitude);
    ASSERT_GE(settledAt, 0.0f) << "the jolt never settled";
    EXPECT_LE(settledAt - joltAt, kick + 2.0f * kFrame);
    EXPECT_GE(settledAt - joltAt, kick - 2.0f * kFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, CameraHitTest,
    ::testing::Values(HitCase{"OpponentIntoTheSide", Vec3(3.0f, 0.0f, 0.0f), Vec3(-10.0f, 0.0f, 0.0f), true, true},
                      HitCase{"OpponentAlongTheLength", Vec3(0.0f, 0.0f, -7.0f), Vec3(0.0f, 0.0f, 12.0f), true, true},
                      HitCase{"ABrushAlongside", Vec3(2.5f, 0.0f, 0.0f), Vec3(-0.8f, 0.0f, 0.0f), true, false},
                      HitCase{"LandingOnTheRoad", Vec3(0.0f), Vec3(0.0f, -6.0f, 0.0f), false, false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(CameraFeelTest, DrivingSideOnIntoTheBarrierJoltsTheCamera) {
    RunFrames(1);
    // Well ahead of the pack, on the road, sliding straight at the wall on the right.
    const engine::SplineSample at = *Driver().SplineInfos;
    Body().SetPosition(at.position + at.forward * 80.0f + at.up * 0.5f);
    RunFrames(2);
    ASSERT_EQ(Noise().kickGain(), 0.0f);
    Player().gameObject().AddComponent<Press>().velocity = at.right * 10.0f;
    float peak = 0.0f;
    for (int frame = 0; frame < 3 * 60 && peak == 0.0f; ++frame) {
        RunFrames(1);
        peak = Noise().kickGain();
    }
    EXPECT_GT(peak, 0.3f * Director().maxKickAmplitude) << "the wall stops a car at 10 m/s";
}

TEST_F(CameraFeelTest, ACanisterPickedUpWidensTheViewForAMomentAndABurnDoesNot) {
    RunFrames(5);
    const float before = Director().currentFov;
    const CameraFeel& feel = *Player().gameObject().GetComponent<CameraFeel>();
    ASSERT_EQ(BoostWeight(), 0.0f);

    Speed().AddNos(20.0f);
    // On the game's clock, which the race may run slower than real time.
    const float pickedAt = engine::Time::time();
    float peak = 0.0f;
    float fovAtPeak = 0.0f;
    float backAt = -1.0f;
    for (int frame = 0; frame < 3 * 60 && backAt < 0.0f; ++frame) {
        RunFrames(1);
        if (BoostWeight() > peak) {
            peak = BoostWeight();
            fovAtPeak = Director().currentFov;
        }
        if (peak > 0.0f && BoostWeight() == 0.0f) backAt = engine::Time::time() - pickedAt;
    }
    EXPECT_FLOAT_EQ(peak, 1.0f);
    const float boost = Director().fovs.at(static_cast<size_t>(Game::CameraFovs::BoostFov)).fieldOfView;
    EXPECT_NEAR(fovAtPeak, before + boost, 0.01f);
    ASSERT_GE(backAt, 0.0f) << "the view never narrowed again";
    EXPECT_NEAR(backAt, feel.boostInSeconds + feel.boostOutSeconds, 3.0f * kFrame);
    EXPECT_NEAR(Director().currentFov, before, 0.01f);

    // Burning the reserve (a double tap) lowers the fill every frame: no pickup.
    Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(EventTypes::PlayerDoubleTap, nullptr);
    RunFrames(1);
    ASSERT_TRUE(Speed().usingNosNow());
    float highest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        highest = std::max(highest, BoostWeight());
    }
    EXPECT_EQ(highest, 0.0f);
}

struct Pose {
    Vec3 position;
    engine::Quat rotation;
    float fieldOfView;
    float shake;  // the noise's gain
    bool operator==(const Pose&) const = default;
};

// A race's first seconds from the boot, full throttle into the pack, as the player's screen shows them.
std::vector<Pose> CameraPath(uint32_t seed) {
    engine::Random::InitState(seed);
    testing_support::GameWorld world;
    engine::ScriptedInput input;
    world.Boot();
    world.RunSeconds(1.5);
    input.PointerDown(engine::Vec2(540.0f, 400.0f));
    std::vector<Pose> path;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        world.app.RunFrames(1);
        const engine::Camera* camera = engine::Camera::main();
        if (!camera || !GameClassesReferences::Instance) continue;
        const engine::CameraNoise* noise = GameClassesReferences::Instance->CameraMaster->noise.Get();
        path.push_back({camera->transform().position(), camera->transform().rotation(), camera->fieldOfView,
                        noise ? noise->gain() : -1.0f});
    }
    return path;
}

TEST(CameraPathTest, TheSameSeedGivesTheSameCameraPathShakeIncluded) {
    const std::vector<Pose> first = CameraPath(21);
    const std::vector<Pose> second = CameraPath(21);
    ASSERT_EQ(first.size(), 5u * 60u);
    EXPECT_TRUE(first == second);
    // The noise was at work along the path.
    EXPECT_GT(first.back().shake, 0.0f);
}

}  // namespace
