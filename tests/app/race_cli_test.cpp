// Whole races played by the built-in driver through the real executable: the result lines, the level
// counter they leave, the events they raise, and the same races for the same seed.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "stored_progress.h"
#include "vellox_process.h"

namespace {

using app_test::CliTest;
using app_test::RunResult;
using app_test::SeedStore;
using app_test::Vellox;

// One result line as printed. The counter is read after the race has been counted, so a podium in
// this very race is already in it.
struct RaceLine {
    int race;
    std::string level;
    int place;
    double seconds;
    int counter;
};

// Searches the whole output and passes over text that does not match. A result line in another
// format is dropped without an error, so callers check how many races came back.
std::vector<RaceLine> RaceLines(const std::string& output) {
    // The five groups stand in the order of RaceLine's fields, which the brace initialiser below
    // relies on. "race 2: level Level05 place 3 time 41.5 s level counter 4" becomes {2,
    // "Level05", 3, 41.5, 4}.
    static const std::regex line(R"(race (\d+): level (\S+) place (\d+) time ([0-9.]+) s level counter (\d+))");
    std::vector<RaceLine> races;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        races.push_back({std::stoi(m[1]), m[2], std::stoi(m[3]), std::stod(m[4]), std::stoi(m[5])});
    }
    return races;
}

// Expects one JSON document per line: a blank or broken line makes parse throw, which fails the
// test. A file that cannot be opened gives an empty list instead.
std::vector<nlohmann::json> Events(const std::filesystem::path& file) {
    std::ifstream log(file);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(log, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

TEST_F(CliTest, TheDriverPlaysThreeWholeRacesWithTheirResultsAndTheExchangeBetween) {
    const std::filesystem::path events = dataDir / "events.jsonl";
    std::filesystem::create_directories(dataDir);
    RunResult run = Vellox("--headless --autopilot --races 3 --seed 5 --max-seconds 600 --data-dir " +
                           dataDir.string() + " --event-log " + events.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<RaceLine> races = RaceLines(run.output);
    ASSERT_EQ(races.size(), 3u) << run.output;

    // The expected counter, rebuilt from the places alone: places 2, 5, 1 must report counters 1,
    // 1, 2.
    int counter = 0;
    for (size_t i = 0; i < races.size(); ++i) {
        EXPECT_EQ(races[i].race, static_cast<int>(i) + 1);
        EXPECT_GE(races[i].place, 1);
        EXPECT_LE(races[i].place, 7);
        // A race lasts as a race should, and a podium is what advances the counter.
        EXPECT_GT(races[i].seconds, 25.0) << races[i].level;
        EXPECT_LT(races[i].seconds, 90.0) << races[i].level;
        counter += races[i].place <= 3 ? 1 : 0;
        EXPECT_EQ(races[i].counter, counter) << "race " << i + 1;
    }

    // Each race starts once and ends once, in that order.
    int started = 0;
    int ended = 0;
    for (const nlohmann::json& event : Events(events)) {
        // A start is checked before it is counted and a finish after, so both compare equal only
        // when the two alternate. Two starts in a row fail at 1 against 0. Other events are
        // ignored.
        if (event["event"] == "LevelStart") {
            EXPECT_EQ(started, ended) << "a second start before the finish";
            ++started;
        } else if (event["event"] == "LevelSuccess") {
            ++ended;
            EXPECT_EQ(started, ended) << "a finish without its start";
        }
    }
    // With an empty log the loop checks nothing, so the totals have to be asserted too.
    EXPECT_EQ(started, 3);
    EXPECT_EQ(ended, 3);
}

TEST_F(CliTest, TheSameSeedGivesTheSamePlacesAndTimes) {
    // Each run gets its own folder, so the second does not begin from progress the first one
    // stored.
    auto play = [&](const char* folder) {
        RunResult run = Vellox("--headless --autopilot --races 2 --seed 42 --max-seconds 400 --data-dir " +
                               (dataDir / folder).string());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
        // returns one.
        EXPECT_EQ(run.status, 0) << run.output;
        std::string lines;
        for (const RaceLine& race : RaceLines(run.output)) {
            lines += race.level + " " + std::to_string(race.place) + " " + std::to_string(race.seconds) + "\n";
        }
        return lines;
    };
    const std::string first = play("first");
    // Two runs without any result line would also compare equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, play("second"));
}

TEST_F(CliTest, OnACurvingTrackTheAttentiveDriverReachesThePodiumAndTheCarelessOneDoesNot) {
    // Counter 4 with this order brings "Hairpin Pass", a track of tight bends.
    auto race = [&](const char* mode, const char* folder) {
        SeedStore(dataDir / folder, 4, R"({"levels":[2,3,4,5,6,7]})");
        RunResult run = Vellox(std::string("--headless ") + mode + " --races 1 --seed 3 --max-seconds 400 --data-dir " +
                               (dataDir / folder).string());
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<RaceLine> races = RaceLines(run.output);
        EXPECT_EQ(races.size(), 1u) << run.output;
        // The blank result avoids calling front() on an empty vector. Its place 0 would pass as a
        // podium, but the size check above has already failed the test.
        return races.empty() ? RaceLine{} : races.front();
    };
    // Both runs share seed, counter and level order, so the driver's mode is what sets them apart.
    const RaceLine attentive = race("--autopilot", "attentive");
    const RaceLine careless = race("--autopilot=careless", "careless");
    EXPECT_EQ(attentive.level, "Level05");
    EXPECT_EQ(careless.level, "Level05");
    EXPECT_LE(attentive.place, 3);
    EXPECT_GT(careless.place, 3);
    // Off the podium the counter stays where it was.
    EXPECT_EQ(attentive.counter, 5);
    EXPECT_EQ(careless.counter, 4);
}

}  // namespace
