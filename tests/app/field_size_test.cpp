// Races with a field of another size than the level's own, through the real executable: alone on the
// track and with twenty opponents the race is played to its finish, the result line is printed as for
// the level's own field, and the standing counts exactly the drivers asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "vellox_process.h"

namespace {

using app_test::CliTest;

struct FieldCase {
    int opponents;
};

class FieldSizeTest : public CliTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldSizeTest, TheRaceIsPlayedToItsFinishWithEveryDriverRanked) {
    const int opponents = GetParam().opponents;
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path events = dataDir / "events.jsonl";
    const app_test::RunResult run = app_test::Vellox(
        "--headless --autopilot --races 1 --seed 4 --max-seconds 200 --scene Level03 --opponents " +
        std::to_string(opponents) + " --data-dir " + dataDir.string() + " --event-log " + events.string());
    ASSERT_EQ(run.status, 0) << run.output;

    static const std::regex line(R"(race 1: level (\S+) place (\d+) time ([0-9.]+) s level counter (\d+))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, line)) << run.output;
    const int place = std::stoi(m[2]);
    EXPECT_GE(place, 1);
    EXPECT_LE(place, opponents + 1);
    EXPECT_GT(std::stod(m[3]), 20.0) << "a whole race, not a start that ends at once";

    // The player starts behind the added grid, so the standing reaches the last place of the field.
    std::ifstream log(events);
    int lowest = 0;
    for (std::string entry; std::getline(log, entry);) {
        const nlohmann::json event = nlohmann::json::parse(entry);
        if (event["event"] == "PlayerPlacement") {
            lowest = std::max(lowest, std::stoi(event["args"]["value"].get<std::string>()));
        }
    }
    EXPECT_EQ(lowest, opponents + 1);
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldSizeTest, ::testing::Values(FieldCase{0}, FieldCase{20}),
                         [](const auto& info) { return "Opponents" + std::to_string(info.param.opponents); });

TEST_F(CliTest, AFieldBeyondNinetyNineIsAUsageError) {
    const app_test::RunResult run = app_test::Vellox("--headless --opponents 100");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("--opponents"), std::string::npos) << run.output;
}

}  // namespace
