/*
 * Changes the static game time scale at once or by an easing tween, and checks that the physics
 * step stays at a hundredth of the scale. The tests run frames on a virtual clock at 1/60 s each,
 * so a change of 0.3 s ends on frame 18. They also cover how a new call treats a running change,
 * how overshooting eases are held in range, and that refused arguments leave everything as it was.
 */
#include "game/utility/time_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/behaviour.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/sched/easing.h"
#include "utility_test_support.h"

namespace {

using engine::Ease;
using engine::Time;

class TimeManagerTest : public utility_test::AppTest {
protected:
    // The step always follows the scale; every check of one checks both.
    static void ExpectScale(float scale, float tolerance = 0.0f) {
        EXPECT_NEAR(Time::timeScale(), scale, tolerance);
        // Compared with the actual scale rather than the expected one, so the tolerance on the
        // scale does not loosen this check.
        EXPECT_NEAR(Time::fixedDeltaTime(), 0.01f * Time::timeScale(), 1e-7f);
    }
};

// Counts physics steps, to show the effect of scale and step together.
class Stepper : public engine::Behaviour {
public:
    int steps = 0;

protected:
    void FixedUpdate() override { ++steps; }
};

struct ScaleCase {
    float scale;
    float step;
    int physicsStepsPerSecondOfRealTime;
};

class SetTimeAtOnceTest : public TimeManagerTest, public ::testing::WithParamInterface<ScaleCase> {};

// Scaling the step with the scale keeps 100 steps per second of game time, whatever the scale.
TEST_P(SetTimeAtOnceTest, SetsScaleAndStep) {
    Stepper& stepper = MakeObject().AddComponent<Stepper>();
    TimeManager::SetTime(GetParam().scale);
    EXPECT_FLOAT_EQ(Time::timeScale(), GetParam().scale);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), GetParam().step);
    app.RunFrames(60);
    // 60 frames are one real second. At scale 0.5 that is 0.5 s of game time in steps of 0.005,
    // again 100; at 2.0 it is 2 s in steps of 0.02. One step of slack absorbs rounding.
    EXPECT_NEAR(stepper.steps, GetParam().physicsStepsPerSecondOfRealTime, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, SetTimeAtOnceTest,
                         ::testing::Values(ScaleCase{1.0f, 0.01f, 100}, ScaleCase{0.5f, 0.005f, 100},
                                           ScaleCase{2.0f, 0.02f, 100}, ScaleCase{0.0f, 0.0f, 0}));

TEST_F(TimeManagerTest, EasesOnRealTimeAndReachesZeroThoughGameTimeStops) {
    TimeManager::SetTime(0.0f, 0.3f, Ease::OutCirc);
    // This handle is kept so the tween can be questioned about its elapsed time and its end.
    const engine::Tween tween = TimeManager::TimeTween();
    float last = 1.0f;
    // Stops at frame 17, the last one on which the scale must still lie strictly between 1 and 0.
    for (int frame = 1; frame < 18; ++frame) {
        app.RunFrame();
        const float expected = 1.0f - engine::Evaluate(Ease::OutCirc, tween.Elapsed() / 0.3f);
        ExpectScale(expected, 1e-5f);
        EXPECT_LT(Time::timeScale(), last) << "frame " << frame;
        EXPECT_GT(Time::timeScale(), 0.0f) << "frame " << frame;
        last = Time::timeScale();
    }
    app.RunFrame();  // 0.3 s of real time
    ExpectScale(0.0f);
    // A tween on game time would slow itself down as the scale fell and could not be relied on to
    // finish.
    EXPECT_FALSE(tween.IsActive());
    const double paused = Time::timeAsDouble();
    app.RunFrames(30);
    EXPECT_EQ(Time::timeAsDouble(), paused);
}

TEST_F(TimeManagerTest, EasesUpFromAPause) {
    TimeManager::SetTime(0.0f);
    TimeManager::SetTime(1.0f, 0.3f, Ease::OutCirc);
    app.RunFrames(9);
    // Halfway through, out-circ stands at the square root of 0.75, about 0.87. The change starts
    // at scale zero, so it depends on real time to move at all.
    EXPECT_GT(Time::timeScale(), 0.5f) << "out-circ rises fast";
    app.RunFrames(9);
    ExpectScale(1.0f);
}

TEST_F(TimeManagerTest, SettingAtOnceStopsARunningChange) {
    TimeManager::SetTime(0.0f, 1.0f, Ease::Linear);
    app.RunFrames(10);
    TimeManager::SetTime(0.5f);
    EXPECT_FALSE(TimeManager::TimeTween().IsActive());
    // Outlasts what remained of the one-second change, which would have brought the scale to zero.
    app.RunFrames(60);
    ExpectScale(0.5f);
}

TEST_F(TimeManagerTest, ANewChangeReplacesARunningOneAndStartsFromWhereItStopped) {
    TimeManager::SetTime(0.0f, 1.0f, Ease::Linear);
    app.RunFrames(30);
    const float reached = Time::timeScale();
    // 30 of 60 linear frames bring the scale from 1 to about 0.5.
    ASSERT_NEAR(reached, 0.5f, 0.02f);
    // Taken before the next call, because TimeTween then returns the replacement.
    const engine::Tween first = TimeManager::TimeTween();
    TimeManager::SetTime(2.0f, 0.5f, Ease::Linear);
    EXPECT_FALSE(first.IsActive());
    app.RunFrame();
    // The first frame goes about 0.05 up from 0.5, a thirtieth of the way to 2.
    EXPECT_GT(Time::timeScale(), reached) << "the second change starts from the first one's value";
    app.RunFrames(60);
    ExpectScale(2.0f);
}

TEST_F(TimeManagerTest, ACompletedChangeStaysStoredAndStoppingItDoesNothing) {
    TimeManager::SetTime(0.1f, 0.3f, Ease::OutSine);
    const engine::Tween tween = TimeManager::TimeTween();
    app.RunFrames(30);
    EXPECT_TRUE(TimeManager::TimeTween() == tween);
    // The stored tween is already finished here, so this call has to cope with stopping a dead
    // one.
    TimeManager::SetTime(0.1f);
    ExpectScale(0.1f);
}

TEST_F(TimeManagerTest, AnOvershootingEaseStaysWithinTheEnginesRange) {
    engine::LogCapture log;
    TimeManager::SetTime(0.0f, 0.5f, Ease::InBack);
    app.RunFrames(10);
    TimeManager::SetTime(1.0f);
    // Out-elastic swings past its end value, which on the way to zero means below zero, so the
    // value has to be clamped. In-back swings the other way first, above the starting scale.
    TimeManager::SetTime(0.0f, 0.5f, Ease::OutElastic);
    for (int i = 0; i < 40; ++i) {
        app.RunFrame();
        EXPECT_GE(Time::timeScale(), 0.0f);
    }
    ExpectScale(0.0f);
    // The range must hold without an error being logged along the way.
    for (const engine::LogLine& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(TimeManagerTest, RefusedCallsChangeNothing) {
    TimeManager::SetTime(0.0f, 1.0f, Ease::Linear);
    app.RunFrames(6);
    const float scale = Time::timeScale();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(TimeManager::SetTime(-0.5f), engine::ArgumentError);
    EXPECT_THROW(TimeManager::SetTime(101.0f), engine::ArgumentError);
    // NaN compares false with everything, so a plain test for too small or too large would let it
    // through.
    EXPECT_THROW(TimeManager::SetTime(nan), engine::ArgumentError);
    EXPECT_THROW(TimeManager::SetTime(-1.0f, 0.3f, Ease::Linear), engine::ArgumentError);
    EXPECT_THROW(TimeManager::SetTime(1.0f, -0.3f, Ease::Linear), engine::ArgumentError);
    EXPECT_THROW(TimeManager::SetTime(1.0f, nan, Ease::Linear), engine::ArgumentError);
    ExpectScale(scale);
    // The arguments are checked before the running change is stopped; in the other order a refused
    // call would freeze the scale midway.
    EXPECT_TRUE(TimeManager::TimeTween().IsActive()) << "the running change goes on";
}

}  // namespace
