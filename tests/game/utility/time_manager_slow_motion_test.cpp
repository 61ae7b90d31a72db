// Ending a slow motion: back to full speed with the step that goes with it, but never out of a pause.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/sched/easing.h"
#include "game/utility/time_manager.h"
#include "utility_test_support.h"

namespace {

using engine::Ease;
using engine::Time;

using EndSlowMotionTest = utility_test::AppTest;

// 60 frames last one second, well past the 0.3 s change, while 6 frames stop it a third of the
// way.
TEST_F(EndSlowMotionTest, ASlowedOrSlowingGameIsBackAtFullSpeedAtOnce) {
    // Done, and still under way.
    for (int frames : {60, 6}) {
        TimeManager::SetTime(0.1f, 0.3f, Ease::OutSine);
        app.RunFrames(frames);
        // Ensures that there is a slow motion to end, or the checks below would prove nothing.
        ASSERT_LT(Time::timeScale(), 0.99f);
        TimeManager::EndSlowMotion();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), TimeManager::fixedDeltaTime);
        EXPECT_FALSE(TimeManager::TimeTween().IsActive());
        EXPECT_EQ(TimeManager::TargetScale(), 1.0f);
        // Half a second is longer than the 0.3 s change, so a leftover tween would show itself
        // here.
        app.RunFrames(30);
        EXPECT_EQ(Time::timeScale(), 1.0f) << "nothing eases it away again";
    }
    // Faster than full speed is not full speed either.
    TimeManager::SetTime(2.0f);
    TimeManager::EndSlowMotion();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(EndSlowMotionTest, APauseDoneOrUnderWayIsLeftToWhoeverPaused) {
    TimeManager::SetTime(0.0f, 0.3f, Ease::OutCirc);
    app.RunFrames(6);
    // After 6 of 18 frames the scale is still above zero, so the current scale cannot tell this
    // pause from a slow motion; the target of zero can.
    TimeManager::EndSlowMotion();
    EXPECT_TRUE(TimeManager::TimeTween().IsActive()) << "the pause goes on";
    app.RunFrames(30);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Tried again on the finished pause, where no tween is active and both scale and step are
    // zero.
    TimeManager::EndSlowMotion();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.0f);

    // The pause ends the way it began.
    TimeManager::SetTime(1.0f, 0.3f, Ease::OutCirc);
    app.RunFrames(30);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(EndSlowMotionTest, AtFullSpeedNothingChanges) {
    TimeManager::SetTime(1.0f);
    // Read after SetTime, which counts as a change itself, so that the comparison covers
    // EndSlowMotion alone.
    const uint64_t changes = TimeManager::Changes();
    TimeManager::EndSlowMotion();
    EXPECT_EQ(TimeManager::Changes(), changes);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(EndSlowMotionTest, EveryAcceptedChangeCountsAndARefusedOneDoesNot) {
    const uint64_t before = TimeManager::Changes();
    TimeManager::SetTime(0.5f);
    TimeManager::SetTime(0.1f, 0.3f, Ease::OutSine);
    // Both forms of the call count as soon as they are accepted, before a frame has run.
    EXPECT_EQ(TimeManager::Changes(), before + 2);
    // The target is already the final value, although the scale has yet to ease there.
    EXPECT_EQ(TimeManager::TargetScale(), 0.1f);
    EXPECT_ANY_THROW(TimeManager::SetTime(-1.0f));
    EXPECT_ANY_THROW(TimeManager::SetTime(1.0f, -1.0f, Ease::Linear));
    EXPECT_EQ(TimeManager::Changes(), before + 2);
    // A refused call must fail before it touches the counter or the target. The second one has a
    // valid scale of 1.0, so storing the scale before checking the duration would show here.
    EXPECT_EQ(TimeManager::TargetScale(), 0.1f);
}

}  // namespace
