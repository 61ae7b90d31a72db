// The log folds a line that repeats into one count line, so that a fault in a loop cannot flood the
// disk; captures for tests still see every line.
#include "engine/core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

// Heap allocations made on this program's threads while `counting` is set.
std::atomic<bool> counting{false};
// Atomic because operator new can be called from several threads. Relaxed order is enough, since
// only the total matters. Both variables are constant-initialised, so they are valid even for
// allocations made before main.
std::atomic<long> allocations{0};

}  // namespace

// Not inlined, so that GCC does not pair an inlined free with the replaced new and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for nothing
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Goes straight to malloc instead of through the single-object form, so an array is counted once.
[[gnu::noinline]] void* operator new[](std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replaced operators new take their memory from malloc, so these forms of delete must hand it
// back to free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

using ::testing::ElementsAre;

// One line as the sink received it. Equality covers level and text, so an Info "a" differs from a
// Warning "a".
struct Written {
    LogLevel level;
    std::string text;
    friend bool operator==(const Written&, const Written&) = default;
};

// A sink of its own that records what reaches the output, repeats folded.
class LogFoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ends any run left over from earlier lines, so that its count goes to the earlier sink
        // and the test's first line starts a new run.
        Log::Flush();
        previousLevel_ = Log::MinimumLevel();
        Log::SetMinimumLevel(LogLevel::Debug);
        previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
            // The text is copied because a string_view does not own its characters.
            written.push_back(Written{level, std::string(text)});
        });
    }
    void TearDown() override {
        // Flushed while the fixture's sink is still in place, so a pending count does not reach
        // the restored one. The sink captures this fixture and therefore has to be replaced before
        // the fixture is destroyed.
        Log::Flush();
        Log::SetSink(std::move(previous_));
        Log::SetMinimumLevel(previousLevel_);
    }

    std::vector<Written> written;

private:
    Log::Sink previous_;
    LogLevel previousLevel_ = LogLevel::Info;
};

// The count covers the whole run, including the line already written: 1 written plus 999 held back
// gives 1,000. The held count keeps the level of the line it belongs to.
TEST_F(LogFoldTest, ALineRepeatedAThousandTimesIsWrittenOnceAndCountedWhenAnotherComes) {
    for (int i = 0; i < 1000; ++i) Log::Error("level file 'Level03.json' is cut short at byte {}", 4096);
    EXPECT_THAT(written,
                ElementsAre(Written{LogLevel::Error, "level file 'Level03.json' is cut short at byte 4096"}))
        << "the repeats wait to be counted";
    Log::Info("the race goes on");
    EXPECT_THAT(
        written,
        ElementsAre(Written{LogLevel::Error, "level file 'Level03.json' is cut short at byte 4096"},
                    Written{LogLevel::Error,
                            "level file 'Level03.json' is cut short at byte 4096 (repeated 1,000 times)"},
                    Written{LogLevel::Info, "the race goes on"}));
}

TEST_F(LogFoldTest, FlushWritesTheCountAndTheSameLineIsThenWrittenAfresh) {
    Log::Warning("no voice left");
    Log::Warning("no voice left");
    Log::Warning("no voice left");
    Log::Flush();
    Log::Flush();  // nothing more to say
    // Flush ended the run of three, so this is the first line of a new run and not its fourth
    // repeat.
    Log::Warning("no voice left");
    EXPECT_THAT(written, ElementsAre(Written{LogLevel::Warning, "no voice left"},
                                     Written{LogLevel::Warning, "no voice left (repeated 3 times)"},
                                     Written{LogLevel::Warning, "no voice left"}));
}

TEST_F(LogFoldTest, OnlyTheSameLevelAndTextOneAfterTheOtherFold) {
    Log::Info("a");
    Log::Warning("a");  // another level: another line
    Log::Warning("b");
    Log::Warning("a");  // not right after the last "a"
    Log::Warning("a");
    // Sharing a beginning is not enough: "ab" differs from "a", so it ends the run and brings out
    // its count of 2 first.
    Log::Warning("ab");
    EXPECT_THAT(written, ElementsAre(Written{LogLevel::Info, "a"}, Written{LogLevel::Warning, "a"},
                                     Written{LogLevel::Warning, "b"}, Written{LogLevel::Warning, "a"},
                                     Written{LogLevel::Warning, "a (repeated 2 times)"},
                                     Written{LogLevel::Warning, "ab"}));
}

// Whether a run is ended by Flush or by a different line, a run of one adds no count.
TEST_F(LogFoldTest, ALineThatCameOnceHasNoCount) {
    Log::Info("once");
    Log::Flush();
    Log::Info("twice");
    Log::Info("other");
    EXPECT_THAT(written, ElementsAre(Written{LogLevel::Info, "once"}, Written{LogLevel::Info, "twice"},
                                     Written{LogLevel::Info, "other"}));
}

TEST_F(LogFoldTest, LinesBelowTheMinimumLevelNeitherShowNorBreakARun) {
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Warning("w");
    // Dropped by level before it can count as the previous line, so the two "w" lines still stand
    // next to each other.
    Log::Debug("dropped");
    Log::Warning("w");
    Log::Flush();
    EXPECT_THAT(written, ElementsAre(Written{LogLevel::Warning, "w"},
                                     Written{LogLevel::Warning, "w (repeated 2 times)"}));
}

TEST_F(LogFoldTest, ANewSinkGetsNoCountOfLinesTheOldOneWrote) {
    Log::Error("boom");
    Log::Error("boom");
    std::vector<std::string> other;
    // Two "boom" lines are pending here. Replacing the sink writes their count to the old one and
    // ends the run, so the third "boom" reaches the new sink as a plain line.
    Log::Sink mine = Log::SetSink([&](LogLevel, std::string_view text) { other.emplace_back(text); });
    Log::Error("boom");
    Log::Flush();
    // The temporary sink refers to a local vector, so it must be replaced before the test returns.
    Log::SetSink(std::move(mine));
    EXPECT_THAT(written, ElementsAre(Written{LogLevel::Error, "boom"},
                                     Written{LogLevel::Error, "boom (repeated 2 times)"}));
    EXPECT_THAT(other, ElementsAre("boom"));
}

TEST_F(LogFoldTest, ARepeatedLineAllocatesNothing) {
    // Too long for the buffer inside a std::string, so copying the line into a new string would
    // have to allocate and be noticed.
    const std::string longer(300, 'x');
    // The first line is logged before counting starts, because writing it and remembering it may
    // allocate; only the repeats are held to zero.
    Log::Error("NullReferenceError in PlayerMoveController.FixedUpdate on 'Player': {}", longer);
    allocations = 0;
    counting = true;
    for (int i = 0; i < 10000; ++i) {
        Log::Error("NullReferenceError in PlayerMoveController.FixedUpdate on 'Player': {}", longer);
    }
    // Counting stops before the check, so that allocations made by the test framework are not
    // included.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    counting = true;
    const std::string control(1000, 'y');  // the counter does see an allocation
    counting = false;
    EXPECT_GE(allocations.load(), 1) << control.size();
    Log::Flush();
    ASSERT_EQ(written.size(), 2u);
    // One line before the loop and 10,000 inside it make 10,001.
    EXPECT_THAT(written[1].text, ::testing::EndsWith(" (repeated 10,001 times)"));
}

TEST_F(LogFoldTest, ErrorLinesAreCountedRepeatsIncluded) {
    const uint64_t before = Log::ErrorCount();
    Log::Error("e");
    Log::Error("e");
    Log::Warning("w");
    {
        LogCapture capture;
        Log::Error("captured");
    }
    // The difference is used because the counter runs on across tests. The folded repeat and the
    // captured line both count, the warning does not: 2 + 1 = 3.
    EXPECT_EQ(Log::ErrorCount() - before, 3u);
}

TEST(LogCountFormat, GroupsThreeDigitsWithCommas) {
    EXPECT_EQ(FormatCount(0), "0");
    EXPECT_EQ(FormatCount(7), "7");
    EXPECT_EQ(FormatCount(999), "999");
    EXPECT_EQ(FormatCount(1000), "1,000");
    EXPECT_EQ(FormatCount(12345), "12,345");
    // The first group may hold one to three digits: 1,000 has one, 12,345 two and 100,000 three,
    // and none of them starts with a comma.
    EXPECT_EQ(FormatCount(100000), "100,000");
    EXPECT_EQ(FormatCount(1234567), "1,234,567");
    EXPECT_EQ(FormatCount(std::numeric_limits<uint64_t>::max()), "18,446,744,073,709,551,615");
}

TEST(LogCaptureTest, SeesEveryLineAsWrittenAndHidesThemFromTheSink) {
    std::vector<std::string> output;
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view text) { output.emplace_back(text); });
    {
        LogCapture log;
        for (int i = 0; i < 3; ++i) Log::Warning("same");
        {
            LogCapture inner;
            Log::Info("inner");
            // Captures nest: the innermost one takes the line, and the outer one, checked below,
            // never sees it.
            EXPECT_EQ(inner.Lines().size(), 1u);
        }
        Log::Debug("debug shows while capturing");
        EXPECT_EQ(log.Count("same"), 3u);
        EXPECT_FALSE(log.Contains("inner"));
        EXPECT_TRUE(log.Contains("debug shows"));
    }
    // Would bring out a count left behind by the three equal lines; the output has to stay empty
    // even then.
    Log::Flush();
    Log::SetSink(std::move(previous));
    EXPECT_TRUE(output.empty());
}

TEST(LogAtExit, TheCountOfTheLastLineIsWrittenWhenTheProgramEnds) {
    // The block runs in a child process, so its sink change and exit leave this one alone. Nothing
    // there calls Flush, so the count must be written during normal exit. The pattern is matched
    // against the child's standard error, with the brackets escaped because it is a regular
    // expression.
    EXPECT_EXIT(
        {
            Log::SetSink({});
            for (int i = 0; i < 1500; ++i) Log::Error("stuck in a loop");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "error: stuck in a loop\nerror: stuck in a loop \\(repeated 1,500 times\\)");
}

}  // namespace
}  // namespace engine
