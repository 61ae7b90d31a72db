// The player's car on a real level slides across the road by the same amount whatever the physics step:
// at the game's own 100 steps per second, at half that rate, and in slow motion, where the time manager
// shortens the step with the time scale.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../../support/game_world.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/floating_joystick.h"
#include "engine/input/scripted_input.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/race/driver_info.h"
#include "game/race/enemy_ai_system.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_speed_controller.h"
#include "game/ui/menu_manager.h"
#include "game/utility/time_manager.h"

namespace {

struct StepCase {
    const char* name;
    float step;       // the physics step at time scale 1; 0 keeps the engine's own
    float timeScale;  // set through the time manager, which scales the step with it
    bool pauseFirst;  // the settings panel's pause and resume before the race starts
};

struct Slide {
    float stepUsed;
    float speed;     // along the road when the push starts
    float sideways;  // how far the push moved the car across the road
};

constexpr float kThrottleSeconds = 4.0f;
constexpr float kPushSeconds = 0.5f;
constexpr engine::Vec2 kThumb{540.0f, 400.0f};
// The steering smooths the joystick twice and the physics integrates twice, each step a little ahead of
// the continuous motion, so a coarser step slides a little further in a short push: about 12 % at twice
// the game's step, 6 % at half of it. A push counted per step instead of per second was 140 % off.
constexpr float kSlideTolerance = 0.15f;

// Boots the game on its first level, drives up to speed on the opening straight with nobody else on the
// road, then holds the joystick fully right for half a second of game time.
Slide PushRight(const StepCase& c) {
    testing_support::GameWorld world;
    engine::ScriptedInput input;
    world.Boot();
    world.RunSeconds(1.5);
    GameClassesReferences& level = GameClassesReferences::Instance.Checked();
    // Opponents starting around the player could touch it; the slide is the player's alone.
    level.EnemyAISystem.Checked().gameObject().SetActive(false);
    if (c.step > 0.0f) engine::Time::SetFixedDeltaTime(c.step);
    if (c.pauseFirst) {
        TimeManager::SetTime(0.0f);
        world.RunSeconds(0.2);
        TimeManager::SetTime(1.0f);
    }

    PlayerComponentInfos& player = level.PlayerComponentInfos.Checked();
    engine::Rigidbody& body = player.PlayerRigidbody.Checked();
    input.PointerDown(kThumb);
    world.RunSeconds(kThrottleSeconds);
    if (c.timeScale != 1.0f) TimeManager::SetTime(c.timeScale);

    const engine::SplineSample start = *player.PlayerDriverInfo.Checked().SplineInfos;
    const engine::Vec3 from = body.position();
    Slide slide{engine::Time::fixedDeltaTime(), glm::dot(body.velocity(), start.forward), 0.0f};
    const float radius =
        Vorn::Managers::MainManager::Instance()->MenuManager()->SteeringJoystick.Checked().handleRadius();
    // The joystick moves in the next frame, before that frame's first physics step. Frames of 1/60 s hold
    // a varying number of steps, so the slide is read on the physics clock, between the two frames that
    // enclose the end of the push.
    input.PointerMove(kThumb + engine::Vec2(radius, 0.0f));
    const double pushStart = engine::Time::fixedTime();
    float before = 0.0f;
    double beforeAt = 0.0;
    float after = 0.0f;
    double afterAt = 0.0;
    while (afterAt < kPushSeconds) {
        before = after;
        beforeAt = afterAt;
        world.app.RunFrames(1);
        after = glm::dot(body.position() - from, start.right);
        afterAt = engine::Time::fixedTime() - pushStart;
    }
    const double share = afterAt > beforeAt ? (kPushSeconds - beforeAt) / (afterAt - beforeAt) : 1.0;
    slide.sideways = before + (after - before) * static_cast<float>(share);
    TimeManager::SetTime(1.0f);
    return slide;
}

class StepLengthTest : public ::testing::TestWithParam<StepCase> {
protected:
    static const Slide& Reference() {
        static const Slide reference = PushRight({"own", 0.0f, 1.0f, false});
        return reference;
    }
};

TEST_P(StepLengthTest, AHalfSecondPushMovesTheCarAsFarAsAtTheGamesOwnStep) {
    const Slide& own = Reference();
    ASSERT_FLOAT_EQ(own.stepUsed, TimeManager::fixedDeltaTime) << "the game starts at its own step";
    ASSERT_GT(own.speed, 35.0f) << "up to racing speed before the push";
    ASSERT_GT(own.sideways, 0.5f) << "the push moved the car to the right";

    const Slide other = PushRight(GetParam());
    EXPECT_NEAR(other.speed, own.speed, 0.02f * own.speed);
    EXPECT_NEAR(other.sideways, own.sideways, kSlideTolerance * own.sideways)
        << "step " << other.stepUsed << " s: " << other.sideways << " u against " << own.sideways << " u";
}

INSTANTIATE_TEST_SUITE_P(Steps, StepLengthTest,
                         ::testing::Values(StepCase{"HalfTheRate", 0.02f, 1.0f, false},
                                           StepCase{"SlowMotion", 0.0f, 0.5f, false},
                                           StepCase{"AfterAPause", 0.0f, 1.0f, true}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

}  // namespace
