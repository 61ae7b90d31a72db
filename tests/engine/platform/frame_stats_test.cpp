/*
 * Checks the frame time statistics with made-up durations, so the results don't depend on the
 * machine. Record takes CPU and wall time in seconds, and Summary gives them back as medians and
 * 99th percentiles in milliseconds. BeginFrame and EndFrame measure real time, so there the count
 * and the wording are checked instead.
 */
#include "engine/platform/frame_stats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::FrameStats;

TEST(FrameStats, PercentilesTakeTheNearestRank) {
    std::vector<double> values;
    // Given in falling order, so the percentile has to sort. With 100 values, rank p holds the
    // value p; 0 percent still takes the first rank.
    for (int i = 100; i >= 1; --i) values.push_back(i);
    EXPECT_EQ(FrameStats::Percentile(values, 50.0), 50.0);
    EXPECT_EQ(FrameStats::Percentile(values, 99.0), 99.0);
    EXPECT_EQ(FrameStats::Percentile(values, 100.0), 100.0);
    EXPECT_EQ(FrameStats::Percentile(values, 0.0), 1.0);
    EXPECT_EQ(FrameStats::Percentile({}, 50.0), 0.0);
}

TEST(FrameStats, ASlowFrameShowsInTheTailNotInTheMedian) {
    FrameStats stats;
    for (int i = 0; i < 99; ++i) stats.Record(0.002, 1.0 / 60.0);
    stats.Record(0.030, 0.050);
    const engine::FrameTimeSummary s = stats.Summary();
    EXPECT_EQ(s.frames, 100);
    EXPECT_NEAR(s.cpuMedianMs, 2.0, 1e-9);
    EXPECT_NEAR(s.wallMedianMs, 16.667, 1e-3);
    EXPECT_NEAR(s.cpuP99Ms, 2.0, 1e-9);
    // With 100 frames the 99th percentile is rank 99, still a fast one. With 101 it is rank 100
    // (99.99 rounded up), the first of the two slow ones.
    stats.Record(0.030, 0.050);
    EXPECT_NEAR(stats.Summary().cpuP99Ms, 30.0, 1e-9);
    EXPECT_NEAR(stats.Summary().wallP99Ms, 50.0, 1e-9);
}

TEST(FrameStats, AFullRecordKeepsTheLatestFramesWithoutGrowing) {
    FrameStats stats(4);
    for (int i = 0; i < 4; ++i) stats.Record(0.100, 0.100);
    for (int i = 0; i < 4; ++i) stats.Record(0.001, 0.001);
    // The count covers all eight frames, while the four slow ones have left the statistics.
    EXPECT_EQ(stats.frames(), 8);
    EXPECT_NEAR(stats.Summary().cpuP99Ms, 1.0, 1e-9);
}

TEST(FrameStats, MeasuredFramesCountAndDescribeThemselves) {
    FrameStats stats;
    stats.EndFrame();  // no frame begun: nothing to record
    for (int i = 0; i < 3; ++i) {
        stats.BeginFrame();
        stats.EndFrame();
    }
    EXPECT_EQ(stats.frames(), 3);
    const std::string text = stats.Describe();
    EXPECT_EQ(text.rfind("frames drawn: 3; frame CPU time: median ", 0), 0u) << text;
    EXPECT_NE(text.find("time between swaps: median "), std::string::npos) << text;
}

}  // namespace
