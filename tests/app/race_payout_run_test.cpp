// The race payouts through the real executable: a long autopilot run ends with the balances its places
// earned, a run stopped with a payout still owed has it paid at the next start, and a run killed at any
// moment leaves a store from which the next start pays every finished race once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "vellox_process.h"

extern char** environ;

namespace {

using app_test::Vellox;

// The places the run reported, in order.
std::vector<int> Places(const std::string& output) {
    static const std::regex line(R"(race \d+: level \S+ place (\d+) time)");
    std::vector<int> places;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        places.push_back(std::stoi((*it)[1]));
    }
    return places;
}

// What the designers' payout table gives a place, per currency id.
int PayoutFor(int currencyId, int place) {
    std::ifstream file(std::string(VELLOX_ASSET_DIR) + "/managers/RacePayouts.json");
    const nlohmann::json table = nlohmann::json::parse(file);
    for (const auto& rule : table["rules"]) {
        if (rule["currencyId"].get<int>() != currencyId) continue;
        const auto& byPlace = rule["byPlace"];
        const size_t index = std::min<size_t>(size_t(std::max(place, 1) - 1), byPlace.size() - 1);
        return byPlace[index].get<int>();
    }
    return 0;
}

int Earned(int currencyId, const std::vector<int>& places) {
    int sum = 0;
    for (int place : places) sum += PayoutFor(currencyId, place);
    return sum;
}

struct Stored {
    int coins, diamonds, owedCoins, owedDiamonds;
};

Stored Read(const std::filesystem::path& dataDir) {
    auto store = engine::PreferenceStore::Open(dataDir);
    return {store->GetInt("Currency0"), store->GetInt("Currency1"), store->GetInt("PayoutOwed0"),
            store->GetInt("PayoutOwed1")};
}

using RacePayoutRunTest = app_test::CliTest;

TEST_F(RacePayoutRunTest, TwentyAutopilotRacesEndWithTheSumOfTheirPayouts) {
    const auto run = Vellox("--headless --autopilot --races 20 --seed 3 --data-dir " + dataDir.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<int> places = Places(run.output);
    ASSERT_EQ(places.size(), 20u) << run.output;
    const Stored stored = Read(dataDir);
    EXPECT_EQ(stored.coins, Earned(0, places));
    EXPECT_EQ(stored.diamonds, Earned(1, places));
    EXPECT_GT(stored.coins, 0);
    EXPECT_EQ(stored.owedCoins, 0);
    EXPECT_EQ(stored.owedDiamonds, 0);
}

TEST_F(RacePayoutRunTest, ARunStoppedBeforeThePayoutArrivedHasItPaidAtTheNextStart) {
    // 52 s of game time end the first race's run after its finish, before its payout show has paid.
    const auto first =
        Vellox("--headless --autopilot --max-seconds 52 --seed 3 --data-dir " + dataDir.string());
    ASSERT_EQ(first.status, 0) << first.output;
    const std::vector<int> firstPlaces = Places(first.output);
    ASSERT_EQ(firstPlaces.size(), 1u) << first.output;
    const Stored stopped = Read(dataDir);
    EXPECT_EQ(stopped.coins + stopped.owedCoins, Earned(0, firstPlaces)) << "owed or paid, nothing lost";
    EXPECT_GT(stopped.owedCoins, 0) << "the stop should come before the payout arrives";

    const auto second = Vellox("--headless --autopilot --races 1 --seed 4 --data-dir " + dataDir.string());
    ASSERT_EQ(second.status, 0) << second.output;
    std::vector<int> places = firstPlaces;
    for (int place : Places(second.output)) places.push_back(place);
    ASSERT_EQ(places.size(), 2u);
    const Stored after = Read(dataDir);
    EXPECT_EQ(after.coins, Earned(0, places));
    EXPECT_EQ(after.diamonds, Earned(1, places));
    EXPECT_EQ(after.owedCoins, 0);
}

TEST_F(RacePayoutRunTest, AKilledRunLeavesEveryFinishedRacePaidOnceAtTheNextStart) {
    // Runs with one seed race alike, so a killed run has finished the first races of the whole one.
    const std::filesystem::path whole = dataDir / "whole";
    const auto reference = Vellox("--headless --autopilot --races 3 --seed 3 --data-dir " + whole.string());
    const std::vector<int> places = Places(reference.output);
    ASSERT_EQ(places.size(), 3u) << reference.output;
    std::set<std::pair<int, int>> prefixes{{0, 0}};
    for (size_t n = 1; n <= places.size(); ++n) {
        const std::vector<int> first(places.begin(), places.begin() + long(n));
        prefixes.insert({Earned(0, first), Earned(1, first)});
    }

    for (int millis = 150; millis <= 1350; millis += 100) {
        const std::filesystem::path folder = dataDir / std::to_string(millis);
        const std::string dir = folder.string();
        std::vector<std::string> words{VELLOX_BINARY, "--headless", "--autopilot", "--races", "3",
                                       "--seed",      "3",          "--data-dir",  dir};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        std::this_thread::sleep_for(std::chrono::milliseconds(millis));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        // A start that races nothing pays what the killed run still owed.
        const auto restart = Vellox("--headless --max-seconds 1 --data-dir " + dir);
        ASSERT_EQ(restart.status, 0) << restart.output;
        const Stored stored = Read(folder);
        EXPECT_TRUE(prefixes.count({stored.coins, stored.diamonds}))
            << "killed after " << millis << " ms: " << stored.coins << " coins, " << stored.diamonds
            << " diamonds is not what a number of finished races pays";
        EXPECT_EQ(stored.owedCoins, 0) << millis;
    }
}

}  // namespace
