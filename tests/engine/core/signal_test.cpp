/*
 * Checks that a Signal copes with listeners that connect, disconnect or throw while it is
 * emitting, and that its list of listeners is in order afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/signal.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(SignalTest, ListenersChangedDuringAnEmitTakeEffectAfterIt) {
    Signal<int> signal;
    std::vector<std::string> calls;
    uint64_t second = 0;
    // Captures second by reference because its value is assigned only after this call; by the time
    // Emit runs it holds the real id.
    uint64_t first = signal.Connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        signal.Disconnect(second);
        (void)signal.Connect([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = signal.Connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
    signal.Emit(1);
    EXPECT_THAT(calls, ElementsAre("first 1")) << "the removed one is skipped, the added one waits";
    // Without this the next emit would connect yet another late listener.
    signal.Disconnect(first);
    calls.clear();
    signal.Emit(2);
    EXPECT_THAT(calls, ElementsAre("late 2"));
}

TEST(SignalTest, AThrowingListenerLeavesTheSignalUsable) {
    Signal<> signal;
    int after = 0;
    uint64_t thrower = signal.Connect([] { throw std::runtime_error("bad"); });
    (void)signal.Connect([&] { ++after; });
    EXPECT_THROW(signal.Emit(), std::runtime_error);
    // The exception leaves Emit before the later listener gets its turn.
    EXPECT_EQ(after, 0);
    signal.Disconnect(thrower);
    EXPECT_EQ(signal.size(), 1u) << "a disconnect after the failed emit still cleans up";
    signal.Emit();
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace engine
