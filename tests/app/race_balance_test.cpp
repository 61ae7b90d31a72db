// Every race level played through the real executable by the built-in driver and by the careless one,
// over several seeds: the attentive driver reaches the podium, the careless one mostly does not, races
// last as long as a race should, and the player's place still changes in the second half of most races.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "stored_progress.h"
#include "vellox_process.h"

namespace {

using app_test::CliTest;

constexpr int kFirstRaceLevel = 3;  // the first two levels are tutorials
constexpr int kLastLevel = 8;
constexpr int kSeeds = 5;
constexpr double kShortestRace = 40.0;
constexpr double kLongestRace = 65.0;

struct Race {
    std::string driver;
    int level = 0;
    int seed = 0;
    int place = 0;
    double seconds = 0.0;
    int lateChanges = 0;  // changes of the player's place in the second half of the race
    std::string places;   // the place over the race, for the failure messages
};

// The player's race from its event log: from the start to the finish, and every change of place between.
std::optional<Race> ReadRace(const std::filesystem::path& events) {
    std::ifstream log(events);
    std::optional<double> start;
    std::optional<double> finish;
    std::vector<std::pair<double, int>> changes;
    int place = 0;  // the first ranking comes with the level, before the start
    for (std::string line; std::getline(log, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        const double time = event["time"].get<double>();
        if (event["event"] == "LevelStart" && !start) {
            start = time;
        } else if (event["event"] == "LevelSuccess" && start && !finish) {
            finish = time;
        } else if (event["event"] == "PlayerPlacement" && !finish) {
            place = std::stoi(event["args"]["value"].get<std::string>());
            if (start) changes.emplace_back(time - *start, place);
        }
    }
    if (!start || !finish) return std::nullopt;
    Race race;
    race.seconds = *finish - *start;
    race.place = place;
    for (const auto& [at, placeThen] : changes) {
        if (at > race.seconds / 2.0) ++race.lateChanges;
        race.places += fmt::format(" {}@{:.0f}", placeThen, at);
    }
    return race;
}

class RaceBalanceTest : public CliTest {
protected:
    Race Play(const std::string& driver, int level, int seed) {
        const std::filesystem::path folder = dataDir / fmt::format("{}-{}-{}", driver, level, seed);
        app_test::SeedStore(folder, level - 1, R"({"levels":[0,1,2,3,4,5,6,7]})");
        const std::filesystem::path events = folder / "events.jsonl";
        const app_test::RunResult run =
            app_test::Vellox(fmt::format("--headless {} --races 1 --seed {} --max-seconds 200 --data-dir {} "
                                         "--event-log {}",
                                         driver, seed, folder.string(), events.string()));
        Race race = ReadRace(events).value_or(Race{});
        race.driver = driver;
        race.level = level;
        race.seed = seed;
        if (run.status != 0 || race.place == 0) race.places = "did not finish: " + run.output;
        return race;
    }

    // Every race level over every seed for one driver, played in parallel processes.
    std::vector<Race> PlayAll(const std::string& driver) {
        std::vector<std::pair<int, int>> runs;  // level and seed
        for (int level = kFirstRaceLevel; level <= kLastLevel; ++level) {
            for (int seed = 1; seed <= kSeeds; ++seed) runs.emplace_back(level, seed);
        }
        std::vector<Race> races(runs.size());
        const size_t workers = std::max(2u, std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (size_t w = 0; w < workers; ++w) {
            pool.emplace_back([this, &driver, &runs, &races, w, workers] {
                for (size_t i = w; i < runs.size(); i += workers)
                    races[i] = Play(driver, runs[i].first, runs[i].second);
            });
        }
        for (std::thread& t : pool) t.join();
        return races;
    }

    // Plays the driver's races, checks that each is a whole race of the right length with a late change of
    // place in most of them, and gives the share of podiums.
    double PodiumShare(const std::string& driver, std::string& all) {
        const std::vector<Race> races = PlayAll(driver);
        for (const Race& race : races) all += Describe(race) + "\n";
        int podiums = 0;
        int late = 0;
        for (const Race& race : races) {
            podiums += race.place >= 1 && race.place <= 3 ? 1 : 0;
            late += race.lateChanges > 0 ? 1 : 0;
            EXPECT_GE(race.place, 1) << Describe(race);
            EXPECT_GE(race.seconds, kShortestRace) << Describe(race);
            EXPECT_LE(race.seconds, kLongestRace) << Describe(race);
        }
        // No race is settled early: the place still changes after half time in most of them.
        EXPECT_GT(static_cast<double>(late) / races.size(), 0.5) << "races with a late change\n" << all;
        return static_cast<double>(podiums) / races.size();
    }

    static std::string Describe(const Race& race) {
        return fmt::format("{} level {} seed {}: place {} in {:.1f} s, places{}", race.driver, race.level,
                           race.seed, race.place, race.seconds, race.places);
    }
};

TEST_F(RaceBalanceTest, TheAttentiveDriverReachesThePodiumInFourRacesOutOfFive) {
    std::string all;
    EXPECT_GE(PodiumShare("--autopilot", all), 0.8) << all;
}

TEST_F(RaceBalanceTest, TheCarelessDriverReachesItInOneRaceOutOfFiveAtMost) {
    std::string all;
    EXPECT_LE(PodiumShare("--autopilot=careless", all), 0.2) << all;
}

}  // namespace
