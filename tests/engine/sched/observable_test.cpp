/*
 * Checks when streams call back, in which order, and what ends them. Most tests subscribe, run a
 * headless application for a number of frames at 1/60 s each, and compare the frames or names that
 * the callbacks recorded, so a time of 0.5 s reads as frame 30. Subscriptions end by themselves,
 * through their handle, with an owner they were added to, or through an exception. The last
 * fixture swaps in its own scheduler and clock, because uneven frame times cannot be had from the
 * fixed step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/sched/observable.h"
#include "engine/sched/scheduler.h"
#include "sched_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Probe;
using testing::SchedulerTest;

using ObservableTest = SchedulerTest;

// One row of the stream table. The factory receives the callback and returns the handle, so one
// test body can serve streams with different arguments.
struct StreamCase {
    const char* name;
    // Takes a callback without arguments, so the rows check only the timing; the call count that a
    // stream can pass is tested separately.
    std::function<Subscription(std::function<void()>)> make;
    std::vector<int> firingFrames;  // over the first 100 frames
    // True for one-shot timers, whose handle must report itself disposed after firing. False for
    // intervals, which still run after the 100 frames.
    bool endsByItself;
};

// Both ends are included; a last below first gives an empty list.
std::vector<int> EveryFrame(int first, int last) {
    std::vector<int> frames;
    for (int f = first; f <= last; ++f) frames.push_back(f);
    return frames;
}

class StreamTest : public SchedulerTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamTest, FiresInTheExpectedFrames) {
    std::vector<int> frames;
    // Subscribing happens before the first frame is run, so even a delay of zero fires in frame 1,
    // never inside the subscribing call.
    Subscription subscription = GetParam().make([&] { frames.push_back(Frame()); });
    app.RunFrames(100);
    EXPECT_THAT(frames, ElementsAreArray(GetParam().firingFrames));
    EXPECT_EQ(subscription.IsDisposed(), GetParam().endsByItself);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StreamTest,
    ::testing::Values(
        StreamCase{"TimerOfOneSecond", [](auto f) { return Observable::Timer(1.0f, f); }, {60}, true},
        StreamCase{"TimerOfZero", [](auto f) { return Observable::Timer(0.0f, f); }, {1}, true},
        StreamCase{"TimerFrames", [](auto f) { return Observable::TimerFrames(3, f); }, {3}, true},
        StreamCase{"TimerFramesZero", [](auto f) { return Observable::TimerFrames(0, f); }, {1}, true},
        // The first call comes one period after subscribing.
        StreamCase{"Interval", [](auto f) { return Observable::Interval(0.5f, f); }, {30, 60, 90}, false},
        StreamCase{"IntervalShorterThanAFrame", [](auto f) { return Observable::Interval(0.001f, f); },
                   EveryFrame(1, 100), false}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// The argument starts at 0 because it counts the calls before this one, so the first three frames
// pass 0, 1 and 2.
TEST_F(ObservableTest, CallbacksGetTheCountOfEarlierCalls) {
    std::vector<int64_t> counts;
    (void)Observable::EveryUpdate([&](int64_t n) { counts.push_back(n); });
    app.RunFrames(3);
    EXPECT_THAT(counts, ElementsAre(0, 1, 2));
}

// The late stream is subscribed first on purpose: the phase of the frame decides before the order
// of subscription does. Within the update phase, EveryUpdate precedes TimerFrames because it was
// subscribed earlier.
TEST_F(ObservableTest, StreamsFireAfterUpdateAndAfterLateUpdate) {
    std::vector<std::string> journal;
    MakeProbe().journal = &journal;
    (void)Observable::EveryLateUpdate([&] { journal.push_back("EveryLateUpdate"); });
    (void)Observable::EveryUpdate([&] { journal.push_back("EveryUpdate"); });
    (void)Observable::TimerFrames(1, [&] { journal.push_back("TimerFrames"); });
    app.RunFrame();
    EXPECT_THAT(journal,
                ElementsAre("Update", "EveryUpdate", "TimerFrames", "LateUpdate", "EveryLateUpdate"));
}

TEST_F(ObservableTest, ScaledTimersStandStillAtTimeScaleZeroWhileUnscaledOnesRun) {
    std::vector<std::string> fired;
    (void)Observable::Timer(0.5f, [&] { fired.push_back("scaled@" + std::to_string(Frame())); });
    (void)Observable::Timer(
        0.5f, [&] { fired.push_back("unscaled@" + std::to_string(Frame())); }, true);
    Subscription ticks = Observable::Interval(
        0.25f, [&] { fired.push_back("tick@" + std::to_string(Frame())); }, true);
    // Scaled time now stands still, so the scaled timer makes no progress during the next 60
    // frames.
    Time::SetTimeScale(0.0f);
    app.RunFrames(60);
    // Without this the interval would go on ticking at frames 75 and 90 and add entries to the
    // list.
    ticks.Dispose();
    Time::SetTimeScale(1.0f);
    // The scaled timer needs its whole 0.5 s from here: 60 frames standing still plus 30 running
    // give frame 90. At frame 30 the unscaled timer comes before the tick because it was
    // subscribed first.
    app.RunFrames(30);
    EXPECT_THAT(fired, ElementsAre("tick@15", "unscaled@30", "tick@30", "tick@45", "tick@60", "scaled@90"));
}

// The three ways to take an owner out of action. Only the last one also ends a subscription that
// was added to the game object.
enum class OwnerChange { Disable, Deactivate, DestroyImmediate };

class BoundSubscriptionTest : public SchedulerTest, public ::testing::WithParamInterface<OwnerChange> {};

TEST_P(BoundSubscriptionTest, EndsWithItsBehaviourButOnlyWithTheDestructionOfAnObject) {
    Probe& owner = MakeProbe();
    int onBehaviour = 0;
    int onObject = 0;
    // The same stream is bound twice, to the behaviour and to its object, so one change of the
    // owner shows both rules side by side.
    Subscription byBehaviour = Observable::EveryUpdate([&] { ++onBehaviour; }).AddTo(owner);
    Subscription byObject = Observable::EveryUpdate([&] { ++onObject; }).AddTo(owner.gameObject());
    app.RunFrames(2);
    switch (GetParam()) {
        case OwnerChange::Disable: owner.SetEnabled(false); break;
        case OwnerChange::Deactivate: owner.gameObject().SetActive(false); break;
        // The owner goes with its object, so the checks further down read only the counters and
        // the handles.
        case OwnerChange::DestroyImmediate: Object::DestroyImmediate(&owner.gameObject()); break;
    }
    app.RunFrames(2);
    EXPECT_EQ(onBehaviour, 2);
    EXPECT_TRUE(byBehaviour.IsDisposed());
    const bool destroyed = GetParam() == OwnerChange::DestroyImmediate;
    // Two calls come from the frames before the change. Two more follow if the object survives,
    // even when it is inactive.
    EXPECT_EQ(onObject, destroyed ? 2 : 4);
    EXPECT_EQ(byObject.IsDisposed(), destroyed);
}

INSTANTIATE_TEST_SUITE_P(Table, BoundSubscriptionTest,
                         ::testing::Values(OwnerChange::Disable, OwnerChange::Deactivate,
                                           OwnerChange::DestroyImmediate));

TEST_F(ObservableTest, AddingToAnOwnerThatIsAlreadyDisabledEndsAtOnce) {
    Probe& owner = MakeProbe();
    owner.SetEnabled(false);
    int calls = 0;
    // Binding checks the owner's present state as well as later changes. Otherwise a subscription
    // added to a disabled behaviour would run on until the next change.
    Subscription s = Observable::EveryUpdate([&] { ++calls; }).AddTo(owner);
    EXPECT_TRUE(s.IsDisposed());
    app.RunFrames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(ObservableTest, DroppingTheHandleDoesNotCancel) {
    int calls = 0;
    {
        (void)Observable::Interval(0.1f, [&] { ++calls; });
    }
    app.RunFrames(60);
    // 0.1 s is 6 frames, so 60 frames make 10 calls although the handle is long gone. Whoever
    // wants to stop a stream has to keep its handle or bind it to an owner.
    EXPECT_EQ(calls, 10);
}

TEST_F(ObservableTest, DisposingFromCallbacksStopsAtOnce) {
    std::vector<std::string> journal;
    // Declared ahead of the streams because the first callback captures them by reference and
    // disposes them while it is running.
    Subscription first, second, third;
    first = Observable::EveryUpdate([&](int64_t n) {
        journal.push_back("first" + std::to_string(n));
        if (n == 1) {
            second.Dispose();  // later in this very frame: it must not fire
            // A callback may dispose its own subscription. The current call still runs to its end,
            // and the third stream still fires in the same frame.
            first.Dispose();
        }
    });
    second = Observable::EveryUpdate([&](int64_t n) { journal.push_back("second" + std::to_string(n)); });
    third = Observable::EveryUpdate([&](int64_t n) { journal.push_back("third" + std::to_string(n)); });
    app.RunFrames(3);
    EXPECT_THAT(journal, ElementsAre("first0", "second0", "third0", "first1", "third1", "third2"));
    EXPECT_TRUE(first.IsDisposed());
    EXPECT_TRUE(second.IsDisposed());
    first.Dispose();  // again: nothing happens
}

TEST_F(ObservableTest, AThrowingCallbackIsLoggedAndEndsOnlyItsSubscription) {
    Probe& owner = MakeProbe();
    int healthy = 0;
    int failing = 0;
    LogCapture log;
    // A period of one frame would call it three times in three frames, so a count of 1 proves that
    // the exception ended the subscription.
    Subscription bad = Observable::Interval(1.0f / 60.0f, [&] {
                           ++failing;
                           throw ArgumentError("bad tick");
                       }).AddTo(owner);
    (void)Observable::Timer(0.0f, [] { throw KeyError("no key"); });
    (void)Observable::EveryUpdate([&] { ++healthy; });
    app.RunFrames(3);
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(healthy, 3);
    EXPECT_TRUE(bad.IsDisposed());
    // The message names the owner's type and object when the subscription is bound, and just
    // Observable when it is not.
    EXPECT_TRUE(log.Contains("ArgumentError: bad tick in Probe.Interval on 'car'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("KeyError: no key in Observable.Timer", LogLevel::Error));
}

TEST_F(ObservableTest, CallbacksMayMakeAndDisposeSubscriptions) {
    std::vector<int> frames;
    Subscription chain;
    // The callback refers to itself through the variable, so next must live as long as the chain
    // runs. The size check ends the chain after the third call.
    std::function<void()> next = [&] {
        frames.push_back(Frame());
        // Assigning over the handle of the subscription that is firing is allowed. The new delay
        // counts from the current frame, which gives frames 2, 4 and 6.
        if (frames.size() < 3) chain = Observable::TimerFrames(2, next);
    };
    chain = Observable::TimerFrames(2, next);
    app.RunFrames(10);
    EXPECT_THAT(frames, ElementsAre(2, 4, 6));
}

// A period must be above zero, since a zero one would never move forward, while timers accept
// zero. The final count shows that a refused call leaves no half-made subscription behind.
TEST_F(ObservableTest, BadArgumentsAreRefused) {
    EXPECT_THROW((void)Observable::Interval(0.0f, [] {}), ArgumentError);
    EXPECT_THROW((void)Observable::Interval(-1.0f, [] {}), ArgumentError);
    EXPECT_THROW((void)Observable::Timer(NAN, [] {}), ArgumentError);
    EXPECT_THROW((void)Observable::TimerFrames(-1, [] {}), ArgumentError);
    EXPECT_THROW((void)Observable::EveryUpdate(Observable::Callback()), ArgumentError);
    EXPECT_EQ(app.scheduler().ActiveSubscriptionCount(), 0u);
}

// A scheduler of its own on a hand-driven clock, to shape frame times freely.
class ManualClockTest : public ::testing::Test {
protected:
    ManualClockTest() { Scheduler::SetCurrent(&scheduler); }
    // The destructor body runs before the members are destroyed, so the current scheduler is reset
    // while the old one still exists.
    ~ManualClockTest() override { Scheduler::SetCurrent(nullptr); }
    void Frame(float seconds) {
        // Mirrors a frame of the application: time moves first, then the update streams run, then
        // the late ones.
        clock.NextFrame(seconds);
        scheduler.AfterUpdate();
        scheduler.AfterLateUpdate();
    }

    // Must stay above the scheduler, which is built from it and has to be destroyed before it.
    ManualClock clock;
    Scheduler scheduler{clock};
};

// Due times lie on whole multiples of the period from the subscription, not one period after the
// last call. After the late call at 3.7 the next one is due at 4.0, not at 4.7, and the missed
// periods 1 and 2 are not made up.
TEST_F(ManualClockTest, AnIntervalFiresOncePerFrameAtMostAndKeepsItsPhase) {
    std::vector<double> times;
    (void)Observable::Interval(1.0f, [&] { times.push_back(clock.Now().time); });
    Frame(0.5f);  // 0.5
    Frame(3.2f);  // 3.7: three periods passed, one call
    Frame(0.1f);  // 3.8
    Frame(0.2f);  // 4.0: the next whole period
    Frame(0.5f);  // 4.5
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 3.7, 1e-6);
    EXPECT_NEAR(times[1], 4.0, 1e-6);
}

TEST_F(ManualClockTest, HandlesOutliveTheirScheduler) {
    Subscription s;
    {
        ManualClock otherClock;
        Scheduler other(otherClock);
        Scheduler::SetCurrent(&other);
        s = Observable::EveryUpdate([] {});
        EXPECT_FALSE(s.IsDisposed());
        // The fixture's scheduler is put back before the inner one is destroyed, so the current
        // scheduler never points at a dead object.
        Scheduler::SetCurrent(&scheduler);
    }
    // The scheduler is gone, yet the handle must still answer and accept Dispose without reaching
    // into it.
    EXPECT_TRUE(s.IsDisposed());
    s.Dispose();
}

}  // namespace
}  // namespace engine
