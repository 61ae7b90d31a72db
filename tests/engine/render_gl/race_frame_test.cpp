// The game's own race through the executable on the offscreen driver: the cars are drawn, and the
// renderer's counters reach --frame-stats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/window_process.h"

namespace {

TEST(RaceFrames, TheCarsOfARunningRaceAreDrawnAndCounted) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vellox-race-frame-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const app_test::WindowRun run = app_test::RunWithoutDisplay(
        "--data-dir " + (dir / "data").string() + " --screenshot " + (dir / "shot.png").string() +
        " --headless --autopilot --seed 5 --width 90 --height 160 --at-frame 240 --frame-stats");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.status, 0) << run.output;
    std::smatch match;
    const std::regex line(R"(renderer per frame: ([0-9.]+) draw calls \(most ([0-9]+)\), ([0-9]+) triangles, ([0-9.]+) items drawn)");
    ASSERT_TRUE(std::regex_search(run.output, match, line)) << run.output;
    // The sky alone is one draw; a field of cars is many more, within the budget of a frame.
    EXPECT_GT(std::stod(match[1]), 5.0) << run.output;
    EXPECT_LE(std::stoi(match[2]), 150) << run.output;
    EXPECT_GT(std::stoi(match[3]), 500) << run.output;
    EXPECT_GT(std::stod(match[4]), 10.0) << run.output;
}

}  // namespace
