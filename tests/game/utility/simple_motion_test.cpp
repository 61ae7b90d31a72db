// The simple motions on the shared game clock: a spin that stops with time, a looping turn that starts
// again on every enable, a back-and-forth that stops for good at its first disable, and the event raiser.
#include "game/utility/simple_motion.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/math/quaternion.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "utility_test_support.h"

namespace {

using engine::Vec3;

// Helpers for comparing motions with values worked out by hand on the virtual clock.
class SimpleMotionTest : public utility_test::AppTest {
protected:
    // Runs until the game clock reads `seconds` (the virtual clock moves 1/60 s a frame).
    void RunUntil(double seconds) {
        while (engine::Time::timeAsDouble() + 1e-9 < seconds) app.RunFrame();
    }
    // Angle between two rotations. The absolute value is needed because q and -q are the same
    // rotation, and the cap at 1 because rounding can push the dot product above it, where acos
    // gives NaN.
    static float Degrees(engine::Quat a, engine::Quat b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }
    // With this curve eased progress equals plain progress, so expected values can be computed by
    // simple proportion.
    static engine::AnimationCurve Linear() { return engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); }
};

TEST_F(SimpleMotionTest, TheRotatorTurnsAQuarterASecondAboutItsOwnAxisAndStandsStillWithTime) {
    engine::GameObject& object = MakeObject();
    object.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));  // its own y is tilted
    const engine::Quat start = object.transform().localRotation();
    object.AddComponent<Vorn::Utility::SimpleRotator>().rotationSpeed = Vec3(0.0f, 90.0f, 0.0f);
    app.RunFrame();  // the first frame starts it
    // Measured from after the start frame, so that the 60 frames below are exactly one second of
    // turning, 90 degrees.
    const engine::Quat first = object.transform().localRotation();
    app.RunFrames(60);
    EXPECT_NEAR(Degrees(first, object.transform().localRotation()), 90.0f, 0.5f);
    // The tilt lays the object's own y axis along world -x. A spin about world y would carry that
    // axis away and bring the dot product to 0 after a quarter turn.
    const Vec3 ownUp = start * Vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(object.transform().localRotation() * Vec3(0, 1, 0), ownUp), 1.0f, 1e-4f)
        << "about its own y axis, which does not move";

    engine::Time::SetTimeScale(0.0f);
    const engine::Quat paused = object.transform().localRotation();
    app.RunFrames(30);
    // Exact equality: a frame with no game time must not alter the rotation even by rounding.
    EXPECT_EQ(paused, object.transform().localRotation());
    // The scale is static, so it is put back to normal speed.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SimpleMotionTest, TheRotateAnimationSweepsInTwoSecondsThenJumpsBackAndRestartsOnEnable) {
    engine::GameObject& object = MakeObject();
    auto& turn = object.AddComponent<RotateAnimation>();
    turn.speed = 0.5f;
    turn.from = Vec3(0.0f, 0.0f, 0.0f);
    turn.to = Vec3(0.0f, 90.0f, 0.0f);
    turn.ease = Linear();
    // Speed counts sweeps per second: 1.0 s * 0.5 is half a sweep, 45 degrees. At 2.0 s the
    // progress reaches 1 and wraps to 0.
    EXPECT_NEAR(Degrees(turn.RotationAt(1.0), engine::Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(Degrees(turn.RotationAt(1.999), engine::Quaternion::Euler(0, 90, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(Degrees(turn.RotationAt(2.0), engine::Quaternion::Euler(0, 0, 0)), 0.0f, 0.01f)
        << "back at the start with each loop";
    turn.offset = 0.5f;
    // The offset is in seconds and is added before the speed applies: (0.5 + 0.5) * 0.5 is half a
    // sweep. Added to the progress instead, it would give 67.5 degrees.
    EXPECT_NEAR(Degrees(turn.RotationAt(0.5), engine::Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
    turn.offset = 0.0f;

    RunUntil(1.0);
    // One frame turns 0.75 degrees, so the tolerance allows for being a frame early or late.
    EXPECT_NEAR(Degrees(object.transform().localRotation(), engine::Quaternion::Euler(0, 45, 0)), 0.0f, 1.0f);
    object.SetActive(false);
    RunUntil(1.5);
    const engine::Quat stopped = object.transform().localRotation();
    EXPECT_NEAR(Degrees(stopped, engine::Quaternion::Euler(0, 45, 0)), 0.0f, 1.0f)
        << "no turning while disabled";
    object.SetActive(true);
    app.RunFrame();
    // The rotation is computed from the clock, not accumulated, so it jumps from about 45 to about
    // 68 degrees and skips the time spent disabled.
    EXPECT_NEAR(Degrees(object.transform().localRotation(), turn.RotationAt(engine::Time::timeAsDouble())),
                0.0f, 0.01f)
        << "on the shared clock again at once";
}

TEST_F(SimpleMotionTest, TheSineMoveReachesItsEndsOnTimeAndStopsForGoodAtItsFirstDisable) {
    engine::GameObject& object = MakeObject();
    auto& move = object.AddComponent<SineMoveAnimation>();
    move.speed = 1.0f;
    move.startPos = Vec3(0.0f, 0.0f, 0.0f);
    move.endPos = Vec3(0.0f, 2.0f, 0.0f);
    move.ease = Linear();
    // At speed 1 one way takes a second, so even seconds are at the start and odd ones at the end.
    for (double t : {0.0, 2.0, 4.0}) EXPECT_NEAR(move.PositionAt(t).y, 0.0f, 1e-5f) << t;
    for (double t : {1.0, 3.0, 5.0}) EXPECT_NEAR(move.PositionAt(t).y, 2.0f, 1e-5f) << t;
    EXPECT_NEAR(move.PositionAt(0.5).y, 1.0f, 1e-5f);

    RunUntil(1.0);
    // A frame covers 2 / 60, about 0.033 units, which the tolerance has to admit.
    EXPECT_NEAR(object.transform().localPosition().y, 2.0f, 0.05f);
    RunUntil(1.5);
    object.SetActive(false);
    const Vec3 stopped = object.transform().localPosition();
    object.SetActive(true);
    RunUntil(3.0);
    // A move still running would be near y = 2 at 3.0 s, while this one was stopped about halfway,
    // so the equality cannot hold by chance.
    EXPECT_EQ(object.transform().localPosition(), stopped) << "enabled again, it stays where it stopped";
}

TEST_F(SimpleMotionTest, TheEventTriggerRaisesItsBoundCalls) {
    auto& trigger = MakeObject().AddComponent<Vorn::Utility::VornEventTrigger>();
    int calls = 0;
    trigger.myEvent.AddListener([&] { ++calls; });
    trigger.Raise();
    trigger.Raise();
    // The listener stays bound after the first raise and is called again by the second.
    EXPECT_EQ(calls, 2);
}

}  // namespace
