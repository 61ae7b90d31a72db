/*
 * Checks one-shot actions that run after a delay in game time, by stepping an application frame by
 * frame and noting the frame in which they act. Delay returns an id drawn from the engine's random
 * numbers, and CancelDelay puts it on a list shared by all runs. A cancelled run stays pending
 * until its end time, then takes its id off the list instead of acting. At 60 frames per second,
 * half a second is 30 frames.
 */
#include "game/utility/delayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "utility_test_support.h"

namespace {

using ::testing::ElementsAre;
using Vorn::Utility::Delayer;

using DelayerTest = utility_test::AppTest;

// The cancelled list is shared by the whole process, so tests look only at their own ids.
long CancelledCount(int32_t id) {
    // Counts rather than searches, so an id stored twice would show as 2.
    const auto& list = Delayer::CancelledDelays();
    return std::count(list.begin(), list.end(), id);
}

class ImmediateDelayTest : public DelayerTest, public ::testing::WithParamInterface<float> {};

TEST_P(ImmediateDelayTest, RunsTheActionBeforeDelayReturns) {
    int calls = 0;
    // NaN belongs with zero and the negatives here: it compares false with everything, so a check
    // for a delay of at most 0 would miss it.
    Delayer::Delay(GetParam(), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    app.RunFrames(5);
    EXPECT_EQ(calls, 1) << "a run acts once";
}

INSTANTIATE_TEST_SUITE_P(NotPositive, ImmediateDelayTest,
                         ::testing::Values(0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()));

TEST_F(DelayerTest, RunsOnTheFirstFrameWhoseGameTimeReachesTheEnd) {
    std::vector<int> frames;
    Delayer::Delay(1.0f, [&] { frames.push_back(Frame()); });
    Delayer::Delay(0.5f, [&] { frames.push_back(Frame()); });
    app.RunFrames(120);
    // The shorter delay acts first although it was scheduled second.
    EXPECT_THAT(frames, ElementsAre(30, 60));
}

TEST_F(DelayerTest, MeasuresFromTheGameTimeOfTheCall) {
    app.RunFrames(10);
    int ranAt = 0;
    Delayer::Delay(0.25f, [&] { ranAt = Frame(); });
    app.RunFrames(60);
    // 10 frames already run plus 15 for a quarter of a second.
    EXPECT_EQ(ranAt, 25);
}

TEST_F(DelayerTest, ACancelledRunNeverActsAndItsIdLeavesTheListAtItsEndTime) {
    int calls = 0;
    const int32_t id = Delayer::Delay(1.0f, [&] { ++calls; });
    RunUntilFrame(30);
    Delayer::CancelDelay(id);
    Delayer::CancelDelay(id);
    EXPECT_EQ(CancelledCount(id), 1) << "cancelling twice stores the id once";
    RunUntilFrame(59);
    EXPECT_EQ(CancelledCount(id), 1);
    RunUntilFrame(60);
    EXPECT_EQ(CancelledCount(id), 0);
    app.RunFrames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelayerTest, CancellingOneRunLeavesTheOthers) {
    std::vector<std::string> ran;
    Delayer::Delay(0.5f, [&] { ran.push_back("a"); });
    const int32_t b = Delayer::Delay(0.5f, [&] { ran.push_back("b"); });
    Delayer::Delay(0.5f, [&] { ran.push_back("c"); });
    Delayer::CancelDelay(b);
    app.RunFrames(40);
    EXPECT_THAT(ran, ElementsAre("a", "c"));
}

TEST_F(DelayerTest, AnIdCancelledWhileNotPendingStaysAndIsNeverHandedOut) {
    // The two draws foretell the ids that Delay will draw once the state is put back. With the
    // first one cancelled, Delay has to pass over it and return the second.
    const engine::RandomState state = engine::Random::GetState();
    const int32_t first = engine::Random::Range(0, std::numeric_limits<int32_t>::max());
    const int32_t second = engine::Random::Range(0, std::numeric_limits<int32_t>::max());
    engine::Random::SetState(state);

    Delayer::CancelDelay(first);
    EXPECT_EQ(Delayer::Delay(0.1f, [] {}), second) << "the cancelled id is drawn again";
    app.RunFrames(30);
    // No pending run carries this id, so nothing takes it off the list.
    EXPECT_EQ(CancelledCount(first), 1);
}

TEST_F(DelayerTest, StandsStillWhileTheTimeScaleIsZero) {
    engine::Time::SetTimeScale(0.0f);
    int ranAt = 0;
    Delayer::Delay(0.5f, [&] { ranAt = Frame(); });
    app.RunFrames(100);
    EXPECT_EQ(ranAt, 0);
    engine::Time::SetTimeScale(1.0f);
    app.RunFrames(40);
    // 100 frames at a standstill, then the full 30 for half a second.
    EXPECT_EQ(ranAt, 130);
}

// Schedules a run from its Start and is destroyed the same frame.
class PanelOpener : public engine::Behaviour {
public:
    int* calls = nullptr;

protected:
    void Start() override {
        // Copies the counter's pointer instead of capturing the component, which is destroyed long
        // before the action runs.
        Delayer::Delay(0.2f, [c = calls] { ++*c; });
        engine::Object::Destroy(&gameObject());
    }
};

TEST_F(DelayerTest, ARunOutlivesTheObjectThatScheduledIt) {
    int calls = 0;
    engine::Ref<engine::GameObject> owner = MakeObject("panel");
    owner->AddComponent<PanelOpener>().calls = &calls;
    app.RunFrames(2);
    ASSERT_TRUE(owner.IsNone());
    app.RunFrames(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayerTest, AFailingActionIsLoggedAndTheOtherRunsGoOn) {
    engine::LogCapture log;
    int calls = 0;
    Delayer::Delay(0.1f, [] { throw engine::InvalidOperationError("panel missing"); });
    Delayer::Delay(0.1f, [&] { ++calls; });
    // Runs inside Delay itself, so the error has to be caught there too; otherwise it would end
    // the test.
    Delayer::Delay(0.0f, [] { throw engine::ArgumentError("at once"); });
    app.RunFrames(10);
    EXPECT_TRUE(log.Contains("InvalidOperationError: panel missing", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("ArgumentError: at once", engine::LogLevel::Error));
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayerTest, AnEmptyActionEndsQuietlyAndStillConsumesItsCancellation) {
    engine::LogCapture log;
    const int32_t id = Delayer::Delay(0.1f, nullptr);
    Delayer::CancelDelay(id);
    app.RunFrames(10);
    EXPECT_EQ(CancelledCount(id), 0);
    EXPECT_TRUE(log.Lines().empty());
}

// Uses no fixture, so no application exists when Delay is called.
TEST(DelayerWithoutApplicationTest, NeedsARunningApplication) {
    EXPECT_THROW(Delayer::Delay(1.0f, [] {}), engine::InvalidOperationError);
}

}  // namespace
