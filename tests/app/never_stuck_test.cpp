// Never stuck, never lost, through the real executable: a run that cannot go on ends with exit 1 and says
// where it stood; a safe area of any size and place still lets the race start and finish; the event log
// never overwrites the preference store and owns up to a write that failed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "vellox_process.h"

namespace {

namespace fs = std::filesystem;

using app_test::CliTest;
using app_test::RunResult;
using app_test::Vellox;
using ::testing::HasSubstr;
using ::testing::Not;

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

size_t RaceLines(const std::string& output) {
    static const std::regex line(R"(race \d+: level \S+ place \d+ time [0-9.]+ s level counter \d+)");
    return size_t(
        std::distance(std::sregex_iterator(output.begin(), output.end(), line), std::sregex_iterator()));
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// --- 7: a headless run that cannot go on stops, and says where it stood --------------------------------

TEST_F(CliTest, ARunAskedForRacesThatFinishesNoneStopsAfterFifteenMinutesOfGameTimeWithWhereItStood) {
    // Nobody presses: the first level waits for its first touch forever.
    RunResult run = Vellox("--headless --races 1 --seed 7 --data-dir " + dataDir.string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("error: the run is stuck: no race finished in 15 minutes of game time"));
    EXPECT_THAT(run.output, HasSubstr("scenes loaded: 'ManagerScene', 'Level01' (active)"));
    EXPECT_THAT(run.output, HasSubstr("no race is running (a level is loaded)"));
    EXPECT_THAT(run.output, HasSubstr("races started 0, finished 0 of 1 asked for"));
    EXPECT_THAT(run.output, HasSubstr("time scale 1; game time 900.0 s"));
    EXPECT_THAT(run.output, HasSubstr("a press at the middle of the safe area (540, 960) reaches "
                                      "'MenuCanvas/MenuManager/InputArea'"));
    EXPECT_THAT(run.output, HasSubstr("its first press still to come"));
    EXPECT_EQ(RaceLines(run.output), 0u);
}

TEST_F(CliTest, ATimeLimitBelowFifteenMinutesStillEndsTheRunAsBefore) {
    RunResult run = Vellox("--headless --races 1 --max-seconds 60 --seed 7 --data-dir " + dataDir.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("stuck")));
}

using BrokenAssetsTest = app_test::InstalledCopyTest;

TEST_F(BrokenAssetsTest, ARunThatLogsErrorsAndNeverMovesOnStopsAfterTwoMinutesOfGameTime) {
    // A level manager with no kind of level: the boot gets through, and then no level can ever load.
    const fs::path manager = root / "assets" / "managers" / "LevelManager.json";
    std::string text = Bytes(manager);
    const std::string scene = R"("levelType": "Scene")";
    ASSERT_NE(text.find(scene), std::string::npos);
    text.replace(text.find(scene), scene.size(), R"("levelType": "None")");
    std::ofstream(manager, std::ios::binary | std::ios::trunc) << text;
    // Without a time limit: the run must end by itself.
    RunResult run = RunCopy("--headless --autopilot --races 3 --seed 7 --data-dir " + dataDir.string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_THAT(
        run.output,
        HasSubstr(
            "error: the run is stuck: errors were logged and nothing moved on for 2 minutes of game time"));
    EXPECT_THAT(run.output, HasSubstr("no race is running"));
    EXPECT_THAT(run.output, HasSubstr("1 error logged, the last: "));
    EXPECT_THAT(run.output, HasSubstr("game time 12")) << "stopped about two minutes in";
    // The output stays small: every error line is there once.
    EXPECT_LT(run.output.size(), 4000u) << run.output;
}

TEST_F(BrokenAssetsTest, ABrokenLaterLevelLeavesTheRaceBeforeItAndItsExitAlone) {
    // A later level is broken; the first race is played and finished all the same.
    Truncate("levels/Level02.json", 2000);
    RunResult run = RunCopy("--headless --autopilot --races 1 --seed 7 --data-dir " + dataDir.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(RaceLines(run.output), 1u) << run.output;
}

// --- 8: safe areas ---------------------------------------------------------------------------------------

struct SafeAreaRun {
    const char* name;
    const char* area;
};

void PrintTo(const SafeAreaRun& run, std::ostream* os) { *os << run.name << " (" << run.area << ")"; }

class SafeAreaCliTest : public CliTest, public ::testing::WithParamInterface<SafeAreaRun> {
protected:
    // A parameterised test's name holds a '/': the data folder lies one level down in a folder of its own.
    void TearDown() override {
        CliTest::TearDown();
        fs::remove_all(dataDir.parent_path());
    }
};

TEST_P(SafeAreaCliTest, TheRaceStartsAndFinishes) {
    RunResult run =
        Vellox(std::string("--headless --autopilot --races 1 --seed 3 --max-seconds 600 --safe-area ") +
               GetParam().area + " --data-dir " + dataDir.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(RaceLines(run.output), 1u) << run.output;
}

// The headless screen is 1080 x 1920. In areas from about 80 x 51 to 400 x 256 pixels the settings button
// covers the driver's usual thumb place; it presses where the steering still takes a finger instead.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeAreaCliTest,
    ::testing::Values(SafeAreaRun{"NotchAndGestureBar", "0,96,1080,1728"},
                      SafeAreaRun{"TinyCornerOnTheRight", "1070,0,10,10"},
                      SafeAreaRun{"StripOnTheRight", "1000,0,80,1920"},
                      SafeAreaRun{"ThinStripAtTheBottom", "0,0,1080,10"},
                      SafeAreaRun{"OnePixelInTheMiddle", "540,960,1,1"},
                      SafeAreaRun{"SmallBoxInTheMiddle", "440,900,200,128"},
                      SafeAreaRun{"SmallBoxInACorner", "0,0,400,256"},
                      SafeAreaRun{"NarrowBox", "500,900,80,51"},
                      SafeAreaRun{"LeftHalf", "0,0,540,1920"}, SafeAreaRun{"UpperHalf", "0,960,1080,960"},
                      SafeAreaRun{"FarEdgeOffTheScreen", "600,1200,900,900"},
                      SafeAreaRun{"LargerThanTheScreen", "0,0,99999,99999"},
                      SafeAreaRun{"As32BitsAllow", "0,0,2147483647,2147483647"},
                      // Off the 1080-wide screen altogether: the whole screen is used.
                      SafeAreaRun{"CornerOffTheRight", "1270,0,10,10"},
                      SafeAreaRun{"StripOffTheRight", "1200,0,80,720"}, SafeAreaRun{"FarOff", "99999,0,1,1"}),
    [](const ::testing::TestParamInfo<SafeAreaRun>& info) { return std::string(info.param.name); });

TEST_F(CliTest, ASafeAreaOffTheScreenIsSaidToBe) {
    RunResult run =
        Vellox("--headless --max-seconds 1 --safe-area 99999,0,1,1 --data-dir " + dataDir.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("warning: the safe area 99999,0,1,1 lies off the 1080x1920 screen; the "
                                      "interface uses the whole screen"));
    RunResult cut =
        Vellox("--headless --max-seconds 1 --safe-area 1000,0,200,1920 --data-dir " + dataDir.string());
    EXPECT_THAT(cut.output,
                HasSubstr("the safe area 1000,0,200,1920 is cut to the 1080x1920 screen: 1000,0,80,1920"));
}

TEST_F(CliTest, ASafeAreaNumberThatDoesNotFitIn32BitsIsAUsageError) {
    for (const char* area : {"0,0,2147483648,10", "4294967296,0,1,1", "0,0,10,1e12"}) {
        RunResult run = Vellox(std::string("--headless --max-seconds 1 --safe-area ") + area +
                               " --data-dir " + dataDir.string());
        EXPECT_EQ(run.status, 2) << area << ": " << run.output;
        EXPECT_THAT(run.output, HasSubstr("option '--safe-area'")) << area;
        EXPECT_THAT(run.output, HasSubstr("does not fit in 32 bits")) << area;
        EXPECT_FALSE(fs::exists(dataDir)) << "a usage error touches nothing";
    }
}

// --- 9: the event log and the store ----------------------------------------------------------------------

// A store with progress in it, as 448 races would have left it.
void SeedStore(const fs::path& dataDir) {
    fs::create_directories(dataDir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    const char* sql =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
        "('int','float','string')), value NOT NULL);"
        "INSERT OR REPLACE INTO prefs VALUES('Level','int',448);";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

int StoredLevel(const fs::path& dataDir) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* statement = nullptr;
    int level = -1;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Level'", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        level = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return level;
}

class EventLogStoreTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        SeedStore(dataDir);
        store = dataDir / "prefs.sqlite";
        before = Bytes(store);
        ASSERT_EQ(StoredLevel(dataDir), 448);
    }
    // The run is refused as a usage error naming the option, and the store is as it was.
    void ExpectRefused(const std::string& eventLog, const std::string& extra = "") {
        RunResult run = Vellox("--headless --autopilot --races 1 --seed 3 --data-dir " + dataDir.string() +
                               " --event-log " + eventLog + extra);
        EXPECT_EQ(run.status, 2) << eventLog << ": " << run.output;
        EXPECT_THAT(run.output, HasSubstr("option '--event-log'")) << eventLog;
        EXPECT_THAT(run.output, HasSubstr("is the preference store's file")) << eventLog;
        EXPECT_EQ(RaceLines(run.output), 0u) << "nothing was played";
        EXPECT_EQ(Bytes(store), before) << eventLog;
        EXPECT_EQ(StoredLevel(dataDir), 448) << eventLog;
    }
    fs::path store;
    std::string before;
};

TEST_F(EventLogStoreTest, TheStoreItselfIsRefusedUntouched) { ExpectRefused(store.string()); }

TEST_F(EventLogStoreTest, AnotherSpellingOfTheStoresPathIsRefused) {
    ExpectRefused((dataDir / "." / "prefs.sqlite").string());
    ExpectRefused((dataDir / ".." / dataDir.filename() / "prefs.sqlite").string());
    ExpectRefused((dataDir.string() + "//prefs.sqlite"));
}

TEST_F(EventLogStoreTest, AHardLinkToTheStoreIsRefused) {
    const fs::path elsewhere = dataDir.string() + "-links";
    fs::create_directories(elsewhere);
    fs::create_hard_link(store, elsewhere / "events.jsonl");
    ExpectRefused((elsewhere / "events.jsonl").string());
    fs::remove_all(elsewhere);
}

TEST_F(EventLogStoreTest, ASymbolicLinkToTheStoreOrToItsFolderIsRefused) {
    const fs::path elsewhere = dataDir.string() + "-links";
    fs::create_directories(elsewhere);
    fs::create_symlink(store, elsewhere / "events.jsonl");
    fs::create_directory_symlink(dataDir, elsewhere / "data");
    ExpectRefused((elsewhere / "events.jsonl").string());
    ExpectRefused((elsewhere / "data" / "prefs.sqlite").string());
    fs::remove_all(elsewhere);
}

TEST_F(EventLogStoreTest, TheStoresSideFilesAreRefusedWhetherTheyExistOrNot) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = store.string() + suffix;
        ExpectRefused(side.string());
        EXPECT_FALSE(fs::exists(side)) << "the event log made " << side;
        // A link that points at where the side file would be is no way round.
        const fs::path link = dataDir.string() + "-link" + suffix;
        fs::create_symlink(side, link);
        ExpectRefused(link.string());
        EXPECT_FALSE(fs::exists(side)) << "the event log made " << side;
        fs::remove(link);
    }
    // An existing side file, and a hard link to it.
    const fs::path journal = store.string() + "-journal";
    std::ofstream(journal) << "";
    ExpectRefused(journal.string());
    const fs::path linked = dataDir.string() + "-journal-link";
    fs::create_hard_link(journal, linked);
    ExpectRefused(linked.string());
    fs::remove(linked);
    fs::remove(journal);
}

TEST_F(EventLogStoreTest, TheDefaultDataFolderIsGuardedToo) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string kept = previous ? previous : "";
    const fs::path home = dataDir.string() + "-xdg";
    SeedStore(home / "vellox");
    const std::string storeBefore = Bytes(home / "vellox" / "prefs.sqlite");
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    RunResult run =
        Vellox("--headless --max-seconds 1 --event-log " + (home / "vellox" / "prefs.sqlite").string());
    if (previous) {
        ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(Bytes(home / "vellox" / "prefs.sqlite"), storeBefore);
    fs::remove_all(home);
}

TEST_F(EventLogStoreTest, AFileBesideTheStoreIsWrittenAndTheStoreKeepsItsProgress) {
    const fs::path events = dataDir / "events.jsonl";
    std::ofstream(events) << "old contents\n";
    RunResult run = Vellox("--headless --max-seconds 3 --seed 3 --data-dir " + dataDir.string() +
                           " --event-log " + events.string());
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string written = Bytes(events);
    EXPECT_THAT(written, Not(HasSubstr("old contents"))) << "an event log starts empty";
    EXPECT_THAT(written, HasSubstr(R"("event":"LevelLoaded")"));
    EXPECT_EQ(StoredLevel(dataDir), 448);
}

TEST_F(CliTest, AnEventLogInADataFolderStillToBeMadeIsWritten) {
    const fs::path events = dataDir / "events.jsonl";
    RunResult run = Vellox("--headless --max-seconds 2 --data-dir " + dataDir.string() + " --event-log " +
                           events.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(Bytes(events), HasSubstr(R"("event":"LevelLoaded")"));
}

TEST_F(CliTest, AnEventLogThatCannotBeWrittenIsReportedOnceAndTheRunExitsWithOne) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // A short run whose few events only reach the device when the log is closed.
    RunResult idle =
        Vellox("--headless --max-seconds 2 --seed 3 --event-log /dev/full --data-dir " + dataDir.string());
    EXPECT_EQ(idle.status, 1) << idle.output;
    EXPECT_EQ(Occurrences(idle.output, "cannot write the event log '/dev/full'"), 1u) << idle.output;
    // A whole race, whose events fill the buffer many times over: still said once, and the race is played.
    RunResult race = Vellox("--headless --autopilot --races 1 --seed 3 --event-log /dev/full --data-dir " +
                            dataDir.string());
    EXPECT_EQ(race.status, 1) << race.output;
    EXPECT_EQ(Occurrences(race.output, "cannot write the event log '/dev/full'"), 1u) << race.output;
    EXPECT_THAT(race.output, HasSubstr("No space left on device"));
    EXPECT_EQ(RaceLines(race.output), 1u) << "the game plays on";
}

}  // namespace
