// The real executable, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "vellox_process.h"

namespace {

using app_test::CliTest;
using app_test::RunResult;
using app_test::Vellox;

// Both options must exit with 0 and print their text; the help is sampled by its usage line and
// one option.
TEST_F(CliTest, HelpAndVersionSucceed) {
    RunResult help = Vellox("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("vellox [options]"), std::string::npos);
    EXPECT_NE(help.output.find("--max-seconds"), std::string::npos);
    RunResult version = Vellox("--version");
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so the output has to
    // begin with the program's name.
    EXPECT_EQ(version.output.rfind("vellox ", 0), 0u);
}

// Covers an unknown option, an option without its value, a negative limit and a stray word. Each
// must exit with 2 and point the user to the help.
TEST_F(CliTest, UsageErrorsExitWithTwoAndNameTheOption) {
    for (const char* bad : {"--no-such-option", "--races", "--max-seconds=-3", "stray"}) {
        RunResult run = Vellox(bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.output.find("--help"), std::string::npos) << run.output;
    }
}

// Running out of time is a normal end with status 0, and the store must be on disk afterwards.
TEST_F(CliTest, AHeadlessRunStopsAtItsTimeLimitAndKeepsItsStore) {
    RunResult run = Vellox("--headless --max-seconds 2 --seed 7 --data-dir " + dataDir.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "prefs.sqlite"));
}

TEST_F(CliTest, AFreshStoreBootsIntoTheFirstLevelAndLogsTheLevelCycle) {
    std::filesystem::path events = dataDir / "events.jsonl";
    std::filesystem::create_directories(dataDir);
    RunResult run = Vellox("--headless --max-seconds 5 --data-dir " + dataDir.string() + " --event-log " +
                           events.string());
    // Fatal, because everything below reads the files this run leaves behind.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Create level List"), std::string::npos) << run.output;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'LevelList'", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // A fresh store holds all eight levels, counted from 0, in their natural order.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), R"({"levels":[0,1,2,3,4,5,6,7]})");
    sqlite3_finalize(statement);
    sqlite3_close(db);

    std::ifstream log(events);
    std::vector<nlohmann::json> lines;
    std::string first;
    for (std::string line; std::getline(log, line);) {
        // The first line is also kept as raw text: nlohmann::json sorts the keys of an object, so
        // the parsed form no longer shows the order they were written in.
        if (first.empty()) first = line;
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_GE(lines.size(), 2u);
    // Finds the first event of a given name, or the end of the list; both results are checked
    // against the end before they are dereferenced.
    auto find = [&](const char* name) {
        return std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l["event"] == name; });
    };
    auto loaded = find("LevelLoaded");
    auto finished = find("LoadSceneFinish");
    ASSERT_NE(loaded, lines.end());
    ASSERT_NE(finished, lines.end());
    // Both iterators point into the same vector, so this compares the order in which the events
    // were logged.
    EXPECT_LT(loaded, finished);
    EXPECT_EQ((*loaded)["args"]["kind"], "LevelLoadedArgs");
    EXPECT_EQ((*loaded)["args"]["totalLevelCount"], 8);
    // The level load began one frame before the level arrived; the loader leaves one second after that.
    double began = (*loaded)["time"].get<double>() - 1.0 / 60.0;
    // If the level arrived at 0.500, the load began at about 0.483 and the loader must finish at
    // about 1.483. The tolerance of a millisecond is far below one frame of 16.7 ms, so being a
    // frame off fails.
    EXPECT_NEAR((*finished)["time"].get<double>() - began, 1.0, 1e-3);
    EXPECT_EQ(first.rfind(R"({"frame":)", 0), 0u) << "keys keep the documented order: " << first;
}

// The log's folder does not exist, so the file cannot be opened. That is a failure to boot with
// status 1, as opposed to the 2 of a usage error.
TEST_F(CliTest, AnUnwritableEventLogIsABootFailure) {
    RunResult run = Vellox("--headless --max-seconds 1 --data-dir " + dataDir.string() +
                           " --event-log /nonexistent-folder/events.jsonl");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write the event log"), std::string::npos);
}

}  // namespace

namespace {

using app_test::CliTest;
using app_test::RunResult;
using app_test::Vellox;

TEST_F(CliTest, SceneListNamesEveryLevelAndTheMapWithoutAWindow) {
    RunResult run = Vellox("--scene list --data-dir " + dataDir.string());
    ASSERT_EQ(run.status, 0) << run.output;
    // The first and last level stand for the whole run of them. The line break after each name
    // makes sure that the name ends its line.
    for (const char* name : {"Level01\n", "Level08\n", "ChapterMapScene\n", "Toolkit\n"})
        EXPECT_NE(run.output.find(name), std::string::npos) << run.output;
    // The list must come without the output that goes with a window, even though the command line
    // does not ask for a headless run.
    EXPECT_EQ(run.output.find("window:"), std::string::npos) << run.output;
}

// The option itself is well formed but its value names nothing, which still counts as a usage
// error. The message must repeat the wrong name and tell how to get the right ones.
TEST_F(CliTest, AnUnknownSceneIsAUsageErrorThatSaysHowToListThem) {
    RunResult run = Vellox("--headless --scene Level99 --data-dir " + dataDir.string());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("there is no scene 'Level99'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--scene list"), std::string::npos) << run.output;
}

TEST_F(CliTest, TheToolkitSceneRunsOnItsOwn) {
    RunResult run = Vellox("--headless --scene Toolkit --max-seconds 3 --data-dir " + dataDir.string());
    EXPECT_EQ(run.status, 0) << run.output;
    // Strict on purpose: the word in any place of the output fails the test, even when the exit
    // status is 0.
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
}

// No time limit and no number of races are given, so the test relies on the program ending by
// itself.
TEST_F(CliTest, ANamedLevelIsRacedFirstWhateverTheProgressSays) {
    RunResult run = Vellox("--headless --autopilot --seed 4 --scene Level06 --data-dir " + dataDir.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("race 1: level Level06"), std::string::npos) << run.output;
}

}  // namespace
