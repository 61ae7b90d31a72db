/*
 * Runs one-shot and repeating timers on scaled game time and records when their callbacks fire.
 * Each timer is created with a delay or period and an action, and may be tied to a game object
 * whose destruction ends it. The returned subscription can cancel the timer or tell whether it has
 * ended, but the timer does not need it to be kept. Times convert to frames at 60 a second, so
 * half a second is 30 frames at normal speed.
 */
#include "game/utility/timer_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "utility_test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Vorn::Utility::TimerUtils;

using TimerUtilsTest = utility_test::AppTest;

// One way of making a timer, with the frames on which it should fire.
struct TimerCase {
    const char* name;
    // Takes the object in each case so that one test body serves both forms; the timers that are
    // not tied to an object ignore it.
    std::function<engine::Subscription(TimerUtils::Action, engine::GameObject&)> make;
    float timeScale;
    // Frames are real time divided into sixtieths, so the scale shifts them: a one-second delay at
    // scale 0.5 fires on frame 120, and a half-second interval at scale 2 every 15 frames.
    std::vector<int> firingFrames;  // over the first 120 frames
};

class TimerFiringTest : public TimerUtilsTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerFiringTest, FiresOnScaledGameTime) {
    engine::Time::SetTimeScale(GetParam().timeScale);
    std::vector<int> frames;
    // The subscription is dropped at once, and the timer must go on firing regardless.
    GetParam().make([&] { frames.push_back(Frame()); }, MakeObject());
    app.RunFrames(120);
    // The whole list is compared, so an extra, missing or late call fails.
    EXPECT_THAT(frames, ElementsAreArray(GetParam().firingFrames));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimerFiringTest,
    ::testing::Values(
        TimerCase{"Delay", [](auto a, auto&) { return TimerUtils::Delay(1.0f, a); }, 1.0f, {60}},
        TimerCase{"DelayAtHalfSpeed", [](auto a, auto&) { return TimerUtils::Delay(1.0f, a); }, 0.5f, {120}},
        TimerCase{"DelayOnObject", [](auto a, auto& o) { return TimerUtils::Delay(0.5f, a, o); }, 1.0f, {30}},
        TimerCase{
            "Interval", [](auto a, auto&) { return TimerUtils::Interval(0.5f, a); }, 1.0f, {30, 60, 90, 120}},
        TimerCase{"IntervalAtDoubleSpeed",
                  [](auto a, auto&) { return TimerUtils::Interval(0.5f, a); },
                  2.0f,
                  {15, 30, 45, 60, 75, 90, 105, 120}},
        TimerCase{"IntervalOnObject",
                  [](auto a, auto& o) { return TimerUtils::Interval(1.0f, a, o); },
                  1.0f,
                  {60, 120}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(TimerUtilsTest, DisposingCancels) {
    int delays = 0;
    int intervals = 0;
    engine::Subscription delay = TimerUtils::Delay(0.5f, [&] { ++delays; });
    engine::Subscription interval = TimerUtils::Interval(0.25f, [&] { ++intervals; });
    RunUntilFrame(20);
    delay.Dispose();
    interval.Dispose();
    app.RunFrames(60);
    EXPECT_EQ(delays, 0);
    // A quarter second is 15 frames, so the interval fired once before it was disposed at frame
    // 20. Its next call was due at 30, as was the delay.
    EXPECT_EQ(intervals, 1);
}

TEST_F(TimerUtilsTest, ATimerOnAnObjectEndsWhenTheObjectIsDestroyed) {
    std::vector<std::string> fired;
    engine::GameObject& car = MakeObject("car");
    engine::GameObject& other = MakeObject("other");
    engine::Subscription delay = TimerUtils::Delay(
        0.5f, [&] { fired.push_back("delay"); }, car);
    engine::Subscription interval = TimerUtils::Interval(
        0.25f, [&] { fired.push_back("interval"); }, car);
    engine::Subscription survivor = TimerUtils::Delay(
        0.5f, [&] { fired.push_back("survivor"); }, other);
    // Earlier than the first due time, frame 15, so nothing has fired when the object goes.
    RunUntilFrame(10);
    engine::Object::Destroy(&car);
    app.RunFrames(60);
    EXPECT_THAT(fired, ElementsAre("survivor"));
    // The subscriptions report the end by themselves, without a call to Dispose.
    EXPECT_TRUE(delay.IsDisposed());
    EXPECT_TRUE(interval.IsDisposed());
    EXPECT_TRUE(survivor.IsDisposed()) << "a one-shot timer ends once it has fired";
}

TEST_F(TimerUtilsTest, LettingTheSubscriptionGoDoesNotCancel) {
    int calls = 0;
    {
        (void)TimerUtils::Delay(0.1f, [&] { ++calls; });
    }
    app.RunFrames(10);
    // 0.1 s is 6 frames, so the call falls within the 10 run here, after the subscription has
    // gone.
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerUtilsTest, RefusesWhatCouldNeverRun) {
    engine::GameObject& car = MakeObject("car");
    // A missing action is refused when the timer is made, where the caller can be found, not later
    // when it falls due.
    EXPECT_THROW((void)TimerUtils::Delay(1.0f, nullptr), engine::ArgumentError);
    EXPECT_THROW((void)TimerUtils::Interval(1.0f, nullptr, car), engine::ArgumentError);
    // An interval needs a period above zero, since with zero the next call would never lie ahead
    // of the last.
    EXPECT_THROW((void)TimerUtils::Interval(0.0f, [] {}), engine::ArgumentError);
    EXPECT_THROW((void)TimerUtils::Interval(
                     -1.0f, [] {}, car),
                 engine::ArgumentError);
}

}  // namespace
