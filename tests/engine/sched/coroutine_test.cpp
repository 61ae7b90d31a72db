/*
 * Checks in which frame a coroutine starts, resumes and ends, and what becomes of its locals. The
 * bodies write entries stamped with the frame number into a journal, the fixture's app is run a
 * set number of frames, and the journal is compared as a whole, so a missing, late or extra step
 * fails. A count of live guard objects shows whether a body has been taken apart. On this rest the
 * tests of waits, nested coroutines, errors, and the ways an owner, a handle or a shutdown ends a
 * coroutine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/sched/coroutines.h"
#include "engine/sched/scheduler.h"
#include "sched_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Probe;
using testing::SchedulerTest;

using Journal = std::vector<std::string>;

// The frame is read at the moment of the call, so the entry dates the step that wrote it: "b@1"
// means b was reached in frame 1.
void Note(Journal& journal, const std::string& what) {
    journal.push_back(what + "@" + std::to_string(Time::frameCount()));
}

// Counts live instances, to see when a body's locals are destroyed.
struct Alive {
    explicit Alive(int& count) : count(count) { ++count; }
    ~Alive() { --count; }
    int& count;
};

Coroutine Steps(Journal& journal) {
    Note(journal, "a");
    co_await NextFrame{};
    Note(journal, "b");
    co_await NextFrame{};
    Note(journal, "c");
}

// The loop has no way out, so the guard goes away only when the coroutine is destroyed from
// outside. A count back at zero therefore proves the body was taken apart and not merely left
// suspended.
Coroutine Forever(Journal& journal, int& alive) {
    Alive guard(alive);
    for (;;) {
        co_await NextFrame{};
        Note(journal, "tick");
    }
}

using CoroutineTest = SchedulerTest;

TEST_F(CoroutineTest, TheBodyRunsAtOnceToItsFirstWaitThenOncePerFrame) {
    Probe& owner = MakeProbe();
    Journal journal;
    CoroutineHandle handle = StartCoroutine(owner, Steps(journal));
    // Nothing has been run yet, so this entry was written inside StartCoroutine, before it
    // returned the handle.
    EXPECT_THAT(journal, ElementsAre("a@0"));
    EXPECT_TRUE(handle.IsRunning());
    // The body ends in frame 2; the third frame shows that nothing follows.
    app.RunFrames(3);
    EXPECT_THAT(journal, ElementsAre("a@0", "b@1", "c@2"));
    EXPECT_FALSE(handle.IsRunning());
}

// One row of the table: a factory that makes the coroutine on the given journal, and the frame in
// which it must go on, counted from a start in frame 0. The name becomes part of the test's name,
// so it may hold only letters and digits.
struct WaitCase {
    const char* name;
    std::function<Coroutine(Journal&)> body;
    int resumeFrame;
};

class WaitTest : public SchedulerTest, public ::testing::WithParamInterface<WaitCase> {};

// The awaitable is taken by value, so it is kept in the coroutine's own state and outlives the
// temporary the caller passed.
template <class Awaitable>
Coroutine WaitOnce(Journal& journal, Awaitable wait) {
    co_await wait;
    Note(journal, "resumed");
}

TEST_P(WaitTest, ResumesInTheFrameTheWaitEnds) {
    Probe& owner = MakeProbe();
    Journal journal;
    StartCoroutine(owner, GetParam().body(journal));
    // Running five frames past the expected one lets a second resumption show up as an extra
    // entry.
    app.RunFrames(GetParam().resumeFrame + 5);
    EXPECT_THAT(journal, ElementsAre("resumed@" + std::to_string(GetParam().resumeFrame)));
}

bool Never() { return false; }

// A wait that is over at once still costs a frame: zero seconds resumes in frame 1, not 0. At 1/60
// s a frame, half a second is 30 frames.
INSTANTIATE_TEST_SUITE_P(
    Table, WaitTest,
    ::testing::Values(
        WaitCase{"NextFrame", [](Journal& j) { return WaitOnce(j, NextFrame{}); }, 1},
        // 60 frames of 1/60 s make one second, however the sum rounds.
        WaitCase{"OneSecond", [](Journal& j) { return WaitOnce(j, WaitForSeconds{1.0f}); }, 60},
        WaitCase{"ZeroSeconds", [](Journal& j) { return WaitOnce(j, WaitForSeconds{0.0f}); }, 1},
        WaitCase{"HalfARealSecond", [](Journal& j) { return WaitOnce(j, WaitForSecondsRealtime{0.5f}); }, 30},
        WaitCase{"UntilFrame10",
                 [](Journal& j) { return WaitOnce(j, WaitUntil{[] { return Time::frameCount() >= 10; }}); },
                 10},
        WaitCase{"WhileBeforeFrame7",
                 [](Journal& j) { return WaitOnce(j, WaitWhile{[] { return Time::frameCount() < 7; }}); }, 7},
        // A predicate that already holds is still first tested in the next frame.
        WaitCase{"UntilTrue", [](Journal& j) { return WaitOnce(j, WaitUntil{[] { return true; }}); }, 1},
        WaitCase{"WhileFalse", [](Journal& j) { return WaitOnce(j, WaitWhile{&Never}); }, 1}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(CoroutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealtimeWaitsRun) {
    Probe& owner = MakeProbe();
    Journal journal;
    StartCoroutine(owner, WaitOnce(journal, WaitForSeconds{0.5f}));
    StartCoroutine(owner, WaitOnce(journal, WaitForSecondsRealtime{0.5f}));
    // Both waits have already begun when time stops. The frame count keeps going, so the realtime
    // wait ends in frame 30 while the scaled one still has its whole half second left after 120
    // frames. It then needs 30 more, hence 150.
    Time::SetTimeScale(0.0f);
    app.RunFrames(120);
    EXPECT_THAT(journal, ElementsAre("resumed@30"));
    Time::SetTimeScale(1.0f);
    app.RunFrames(30);
    EXPECT_THAT(journal, ElementsAre("resumed@30", "resumed@150"));
}

Coroutine Inner(Journal& journal, bool fail) {
    Note(journal, "inner.begin");
    co_await WaitForSeconds{0.1f};
    // Thrown after the wait, so the error arises in a resumed step, six frames after the start,
    // and has to find its way to the awaiting body from there.
    if (fail) throw ArgumentError("inner failed");
    Note(journal, "inner.end");
}

Coroutine Outer(Journal& journal, bool failInner) {
    Note(journal, "outer.begin");
    try {
        // The inner body starts within this await, in the same frame, and when it ends the outer
        // one goes on without waiting for another frame. Both paths, normal and caught, meet at
        // "outer.after".
        co_await Inner(journal, failInner);
    } catch (const ArgumentError& e) {
        Note(journal, std::string("outer.caught ") + e.what());
    }
    Note(journal, "outer.after");
    co_await NextFrame{};
    Note(journal, "outer.end");
}

TEST_F(CoroutineTest, AnAwaitedCoroutineRunsToItsEndBeforeTheAwaitingOneGoesOn) {
    Probe& owner = MakeProbe();
    Journal journal;
    CoroutineHandle handle = StartCoroutine(owner, Outer(journal, false));
    EXPECT_THAT(journal, ElementsAre("outer.begin@0", "inner.begin@0"));
    app.RunFrames(10);
    EXPECT_THAT(journal,
                ElementsAre("outer.begin@0", "inner.begin@0", "inner.end@6", "outer.after@6", "outer.end@7"));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineTest, AnErrorOfAnAwaitedCoroutineComesOutOfTheAwait) {
    Probe& owner = MakeProbe();
    Journal journal;
    LogCapture log;
    StartCoroutine(owner, Outer(journal, true));
    app.RunFrames(10);
    EXPECT_THAT(journal, ElementsAre("outer.begin@0", "inner.begin@0", "outer.caught inner failed@6",
                                     "outer.after@6", "outer.end@7"));
    // An error the awaiting body has caught counts as handled and must not be reported as well.
    EXPECT_FALSE(log.Contains("inner failed", LogLevel::Error));
}

enum class Ending { Disable, DisableThenEnable, Deactivate, Destroy, DestroyImmediate };

struct EndingCase {
    Ending ending;
    size_t ticksAfter;  // Destroy waits for the end of the frame, so that frame still resumes it
};

class OwnerEndingTest : public SchedulerTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(OwnerEndingTest, TheCoroutineEndsAndNeverResumes) {
    Probe& owner = MakeProbe();
    Journal journal;
    int alive = 0;
    CoroutineHandle handle = StartCoroutine(owner, Forever(journal, alive));
    app.RunFrames(2);
    // Ticks in frames 1 and 2. ASSERT, because the count after the ending is measured from this 2.
    ASSERT_EQ(journal.size(), 2u);
    switch (GetParam().ending) {
        case Ending::Disable: owner.SetEnabled(false); break;
        // Enabling the owner again must not revive what disabling it has ended.
        case Ending::DisableThenEnable:
            owner.SetEnabled(false);
            owner.SetEnabled(true);
            break;
        case Ending::Deactivate: owner.gameObject().SetActive(false); break;
        case Ending::Destroy: Object::Destroy(&owner.gameObject()); break;
        case Ending::DestroyImmediate: Object::DestroyImmediate(&owner.gameObject()); break;
    }
    app.RunFrames(3);
    // For Destroy this is 2 + 1 = 3, and for the other endings the count stays at 2 through all
    // three frames.
    EXPECT_EQ(journal.size(), 2u + GetParam().ticksAfter) << "resumed after its owner ended";
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(alive, 0) << "the body's locals are destroyed once it ends";
}

INSTANTIATE_TEST_SUITE_P(Table, OwnerEndingTest,
                         ::testing::Values(EndingCase{Ending::Disable, 0},
                                           EndingCase{Ending::DisableThenEnable, 0},
                                           EndingCase{Ending::Deactivate, 0}, EndingCase{Ending::Destroy, 1},
                                           EndingCase{Ending::DestroyImmediate, 0}));

TEST_F(CoroutineTest, StoppingEndsOneCoroutineOrAllOfAnOwner) {
    Probe& first = MakeProbe("first");
    Probe& second = MakeProbe("second");
    Journal a, b, c;
    int alive = 0;
    CoroutineHandle ha = StartCoroutine(first, Forever(a, alive));
    CoroutineHandle hb = StartCoroutine(first, Forever(b, alive));
    CoroutineHandle hc = StartCoroutine(second, Forever(c, alive));
    app.RunFrame();
    StopCoroutine(ha);
    // Tested before another frame runs, so the locals must be gone as soon as the stop returns.
    EXPECT_EQ(alive, 2) << "a stopped coroutine is taken apart at once";
    app.RunFrame();
    StopAllCoroutines(first);
    app.RunFrame();
    // All three tick in frame 1. Then a is stopped, b and c tick in frame 2, the rest of the first
    // owner's are stopped, and c alone ticks in frame 3: 1, 2 and 3 entries.
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(c.size(), 3u);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_TRUE(hc.IsRunning());
    ha.Stop();  // stopping an ended coroutine does nothing
}

// The handle comes by reference because it does not exist yet when the body starts: StartCoroutine
// returns it after the first step. The wait before the stop gives the caller time to assign it.
Coroutine StopsItself(Journal& journal, CoroutineHandle& self, int& alive) {
    Alive guard(alive);
    co_await NextFrame{};
    self.Stop();
    Note(journal, "after stop");  // the step goes on to its next wait
    co_await NextFrame{};
    Note(journal, "never");
}

// The owner passed in need not be the one the coroutine was started on, and the test uses it both
// ways.
Coroutine DestroysItsOwner(Journal& journal, Behaviour& owner, int& alive) {
    Alive guard(alive);
    co_await NextFrame{};
    // Destroys the object while this body is still running, so its state must last until the step
    // reaches the next wait.
    Object::DestroyImmediate(&owner.gameObject());
    Note(journal, "after destroy");
    co_await NextFrame{};
    Note(journal, "never");
}

TEST_F(CoroutineTest, ABodyThatEndsItselfFinishesItsStepSafely) {
    Journal journal;
    int alive = 0;
    CoroutineHandle self;
    self = StartCoroutine(MakeProbe("a"), StopsItself(journal, self, alive));
    // Started on "b" but destroying "b2", so its own owner survives and it goes on to write
    // "never@2". The one on "c" destroys its own owner and stops after its step.
    StartCoroutine(MakeProbe("b"),
                   DestroysItsOwner(journal, GameObject::Create("b2").AddComponent<Probe>(), alive));
    Probe& owner = MakeProbe("c");
    StartCoroutine(owner, DestroysItsOwner(journal, owner, alive));
    app.RunFrames(3);
    EXPECT_THAT(journal, ElementsAre("after stop@1", "after destroy@1", "after destroy@1", "never@2"))
        << "only the coroutine of the untouched owner 'b' goes on";
    // Reached in two ways: two bodies were ended from within, and the one on "b" ran to its end.
    EXPECT_EQ(alive, 0);
}

Coroutine Throws(Journal& journal) {
    Note(journal, "throws.begin");
    co_await NextFrame{};
    // After a wait, so the error is met by the scheduler during a frame and not by the caller of
    // StartCoroutine.
    throw InvalidOperationError("boom");
}

TEST_F(CoroutineTest, AnErrorEndsOnlyItsCoroutineAndIsLogged) {
    Probe& owner = MakeProbe();
    Journal journal;
    int alive = 0;
    LogCapture log;
    CoroutineHandle failing = StartCoroutine(owner, Throws(journal));
    CoroutineHandle healthy = StartCoroutine(owner, Forever(journal, alive));
    app.RunFrames(2);
    EXPECT_TRUE(log.Contains("InvalidOperationError: boom in Probe.Coroutine on 'car'", LogLevel::Error));
    // A second frame has run since the error, so a count of one also shows that the failed body
    // was not resumed.
    EXPECT_EQ(log.Count("boom"), 1u);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(healthy.IsRunning());
    EXPECT_THAT(journal, ElementsAre("throws.begin@0", "tick@1", "tick@2"));
}

TEST_F(CoroutineTest, AnErrorInAPredicateEndsTheCoroutine) {
    Probe& owner = MakeProbe();
    Journal journal;
    LogCapture log;
    auto failsInFrame3 = []() -> bool {
        // Throws in frame 3 alone and is false in the others, so the wait can end in no way but by
        // the error.
        if (Time::frameCount() == 3) throw KeyError("missing");
        return false;
    };
    CoroutineHandle handle = StartCoroutine(owner, WaitOnce(journal, WaitUntil{failsInFrame3}));
    app.RunFrames(5);
    EXPECT_TRUE(log.Contains("KeyError: missing in Probe.Coroutine on 'car'", LogLevel::Error));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineTest, AnInactiveOwnerCannotStartOne) {
    Probe& disabled = MakeProbe("disabled");
    disabled.SetEnabled(false);
    Probe& hidden = MakeProbe("hidden");
    hidden.gameObject().SetActive(false);
    Journal journal;
    LogCapture log;
    // A refused start gives back a handle that is not running instead of throwing. The empty
    // journal shows that not even the first step ran, though a normal start runs it at once.
    EXPECT_FALSE(StartCoroutine(disabled, Steps(journal)).IsRunning());
    EXPECT_FALSE(StartCoroutine(hidden, Steps(journal)).IsRunning());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the game object 'hidden' is inactive",
                             LogLevel::Error));
    // An empty coroutine is a mistake of the caller, so it throws even though the owner is active.
    EXPECT_THROW(StartCoroutine(MakeProbe(), Coroutine()), ArgumentError);
}

TEST_F(CoroutineTest, ACoroutineOfNoObjectOutlivesEveryObject) {
    Journal journal;
    int alive = 0;
    // Started without an owner, so no object's end can end it; what remains is a stop or the
    // shutdown below.
    CoroutineHandle handle = StartCoroutine(Forever(journal, alive));
    SceneManager::LoadScene("Main");  // a single load takes the old scene apart
    app.RunFrames(2);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_TRUE(handle.IsRunning());
    app.Shutdown();
    EXPECT_EQ(alive, 0) << "shutdown takes every coroutine apart";
    EXPECT_FALSE(handle.IsRunning());
}

// A plain TEST without the fixture, so no application has been set up.
TEST(CoroutineWithoutApplicationTest, StartingNeedsARunningScheduler) {
    Journal journal;
    EXPECT_THROW(StartCoroutine(Steps(journal)), InvalidOperationError);
    // Calling Steps only creates the coroutine; its body waits to be started, so the refused start
    // leaves no entry.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(CoroutineHandle().IsRunning());
}

}  // namespace
}  // namespace engine
