// The real executable on what a player's device may hold: a damaged store and a damaged or incomplete
// copy of the designer data. The game plays on where it can, with the repair logged once and the stored
// value sound afterwards, and ends with exit 1 naming the file where it cannot run at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <string>

#include "vellox_process.h"

namespace {

namespace fs = std::filesystem;
using app_test::CliTest;
using app_test::RunResult;

// One row of the prefs table. The value is pasted into the statement as it stands, so text brings
// its own quotes, as in '{}', while a number is bare, as in 7.
struct Row {
    const char* key;
    const char* type;
    std::string value;  // an SQL literal
};

// Prepares the store a run will find, so it must be called before the game starts. It returns void
// because the fatal assertions need that; a failure leaves only this helper, and the calling test
// goes on.
void Store(const fs::path& dataDir, const std::vector<Row>& rows) {
    fs::create_directories(dataDir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // The table and its rows go into one string, which sqlite3_exec runs statement by statement.
    // The table is made only when absent, and a row replaces one with the same key.
    std::string sql =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
        "('int','float','string')), value NOT NULL);";
    for (const Row& row : rows) {
        sql += std::string("INSERT OR REPLACE INTO prefs VALUES('") + row.key + "','" + row.type + "'," +
               row.value + ");";
    }
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

std::string Stored(const fs::path& dataDir, const char* key) {
    sqlite3* db = nullptr;
    std::string value = "<none>";
    // Opened read-only so that looking cannot create a store the game failed to write.
    if (sqlite3_open_v2((dataDir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text belongs to the statement, so it has been copied into the string before the
        // statement goes.
        sqlite3_finalize(statement);
    }
    // Closed even after a failed open, since SQLite usually hands out a handle then too.
    sqlite3_close(db);
    return value;
}

// Moves on by one character after each hit, so overlapping matches count as well: "aa" occurs
// twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Counts the result lines of finished races. The counter may be negative in the pattern, so a race
// with a bad counter still counts as finished and is left for the other checks to catch.
int FinishedRaces(const std::string& output) {
    static const std::regex line(R"(race \d+: level \S+ place \d+ time [0-9.]+ s level counter -?\d+)");
    return static_cast<int>(
        std::distance(std::sregex_iterator(output.begin(), output.end(), line), std::sregex_iterator()));
}

// The fixed seed keeps the runs alike, and the time limit ends one that never finishes its races.
// The binary can be swapped for the one in an installed copy.
RunResult Play(const fs::path& dataDir, int races, const std::string& binary = VELLOX_BINARY) {
    return app_test::Run(binary, "--headless --autopilot --seed 5 --races " + std::to_string(races) +
                                     " --max-seconds 900 --data-dir " + dataDir.string());
}

// One damaged store and what must come of it: the rows to plant, the number of races to play, the
// text that must be logged exactly once, and the pattern the stored value must match afterwards.
struct StoreCase {
    const char* name;
    std::vector<Row> rows;
    int races;
    const char* logged;  // the one error line says this
    const char* key;     // afterwards sound ...
    std::regex sound;    // ... as this says
};

// Joins the data folder of CliTest with a StoreCase as the parameter.
class DamagedStoreTest : public CliTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(DamagedStoreTest, IsRepairedOnceAndTheGamePlaysOn) {
    const StoreCase& c = GetParam();
    Store(dataDir, c.rows);
    RunResult run = Play(dataDir, c.races);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FinishedRaces(run.output), c.races) << run.output;
    // Exactly one: none would mean a silent repair, and two that the damage was met again after
    // it.
    EXPECT_EQ(Occurrences(run.output, c.logged), 1u) << run.output;
    // The pattern has to cover the whole value, so [01] accepts 1 but not 10.
    EXPECT_TRUE(std::regex_match(Stored(dataDir, c.key), c.sound)) << Stored(dataDir, c.key);
}

// Either all eight levels in order, or six entries from 2 to 7, which leaves out levels 0 and 1.
// The pattern does not notice a level that appears twice.
const std::regex kFreshOrder(R"(\{"levels":\[0,1,2,3,4,5,6,7\]\}|\{"levels":\[[2-7](,[2-7]){5}\]\})");
const std::string kMax = std::to_string(std::numeric_limits<int32_t>::max());

// Levels count from 0, so an order naming level 8 is one past the last. After a negative counter
// and one race, 0 and 1 are both accepted. The negative station comes with a negative chapter: the
// log line expected is the chapter's, while the value checked is the station's, so both have to be
// repaired. The function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedStoreTest,
    ::testing::Values(
        StoreCase{"OrderNotJson",
                  {{"LevelList", "string", "'not json{'"}},
                  1,
                  R"("LevelList" (text "not json{"))",
                  "LevelList",
                  kFreshOrder},
        StoreCase{"OrderAsAnInt",
                  {{"LevelList", "int", "7"}},
                  1,
                  R"("LevelList" (int 7))",
                  "LevelList",
                  kFreshOrder},
        StoreCase{"OrderEmptyPastTheFirstPass",
                  {{"LevelList", "string", "'{}'"}, {"Level", "int", "8"}},
                  1,
                  "holds no level",
                  "LevelList",
                  kFreshOrder},
        StoreCase{"OrderNamingNoLevel",
                  {{"LevelList", "string", "'{\"levels\":[3,8,2]}'"}, {"Level", "int", "10"}},
                  1,
                  "names level 8, but there are 8 levels",
                  "LevelList",
                  kFreshOrder},
        StoreCase{"NegativeCounter",
                  {{"Level", "int", "-3"}},
                  1,
                  R"("Level" (int -3) is negative)",
                  "Level",
                  std::regex("[01]")},
        StoreCase{"ChapterFarBeyondTheMap",
                  {{"Level", "int", "4"}, {"Chapter", "int", "99999"}, {"ChapterLevel", "int", "1"}},
                  2,
                  R"("Chapter" (int 99999) is outside the map)",
                  "Chapter",
                  std::regex("[0-2]")},
        StoreCase{"StationBeyondItsChapter",
                  {{"Level", "int", "4"}, {"Chapter", "int", "1"}, {"ChapterLevel", "int", "99"}},
                  2,
                  R"("ChapterLevel" (int 99) is outside the map)",
                  "ChapterLevel",
                  std::regex("[0-4]")},
        StoreCase{"NegativeStation",
                  {{"Level", "int", "4"}, {"Chapter", "int", "-1"}, {"ChapterLevel", "int", "-7"}},
                  2,
                  R"("Chapter" (int -1) is outside the map)",
                  "ChapterLevel",
                  std::regex("[0-4]")}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// The counter starts at 2147483647, where one more step would overflow. Two races are played, and
// the maximum must show both in the output and in the store.
TEST_F(CliTest, ACounterAtTheInt32MaximumStaysThereAfterAPodium) {
    Store(dataDir, {{"Level", "int", kMax}});
    RunResult run = Play(dataDir, 2);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FinishedRaces(run.output), 2) << run.output;
    EXPECT_NE(run.output.find("level counter " + kMax), std::string::npos) << run.output;
    EXPECT_EQ(Stored(dataDir, "Level"), kMax);
    // These are the leading digits of -2147483648, the value a wrapped counter would show.
    EXPECT_EQ(run.output.find("-214748"), std::string::npos)
        << "no wrap to negative anywhere: " << run.output;
    // The undefined behaviour sanitizer starts its reports with these words.
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << "no overflow in the sanitizer build";
}

// Runs the executable inside the installed copy under root, while the store stays in the usual
// data folder.
class DamagedAssetsTest : public app_test::InstalledCopyTest {
public:
    RunResult PlayCopy(int races) { return Play(dataDir, races, (root / "bin" / "vellox").string()); }
};

TEST_F(DamagedAssetsTest, AnAssetTheGameCannotRunWithoutEndsTheBootNamingItsFile) {
    // The damage is a function that gets the fixture, so each case can cut, rewrite or delete
    // files of the copy.
    struct Case {
        const char* file;
        std::function<void(DamagedAssetsTest&)> damage;
        const char* named;  // the message names the file and, where there is one, the field
    };
    const Case cases[] = {
        {"LevelManager", [](DamagedAssetsTest& t) { t.Truncate("managers/LevelManager.json", 60); },
         "assets/managers/LevelManager.json"},
        {"Normal", [](DamagedAssetsTest& t) { t.Truncate("difficulty/Normal.json", 300); },
         "assets/difficulty/Normal.json"},
        {"SettingsManager",
         [](DamagedAssetsTest& t) {
             // Still valid JSON, but with text where a boolean belongs, so the message has to name
             // the field as well as the file.
             std::ofstream(t.root / "assets/managers/SettingsManager.json", std::ios::trunc)
                 << R"({"$type": "SettingsManager", "vibOn": "yes", "soundFx": true, "music": true})";
         },
         "assets/managers/SettingsManager.json: $.vibOn"},
        {"PlayerData", [](DamagedAssetsTest& t) { fs::remove(t.root / "assets/managers/PlayerData.json"); },
         "managers/PlayerData"},
    };
    // All cases share one test; the trace tells which of them a failure belongs to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Copied anew before each damage, or the files broken by earlier cases would still be in
        // place and could end the boot first.
        CopyAssets();
        c.damage(*this);
        RunResult run = PlayCopy(1);
        // Status 1, the boot message and the named file must come together, and no race may have
        // been finished.
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("the game could not boot"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        EXPECT_EQ(FinishedRaces(run.output), 0);
    }
}

// A level that exists but cannot be read costs no race: all three are still finished, and the
// first is run on Level02.
TEST_F(DamagedAssetsTest, ABrokenLevelFileIsReportedOnceAndTheNextLevelPlaysInstead) {
    Truncate("levels/Level01.json", 900);
    RunResult run = PlayCopy(3);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FinishedRaces(run.output), 3) << run.output;
    EXPECT_EQ(Occurrences(run.output, "assets/levels/Level01.json"), 1u) << run.output;
    // The space after the name matches the way the race lines print it, so the file name in the
    // error report does not count here.
    EXPECT_EQ(Occurrences(run.output, "level Level01 "), 0u) << run.output;
    EXPECT_NE(run.output.find("race 1: level Level02 "), std::string::npos) << run.output;
}

// Unlike a broken file, a missing one must be reported before the first race, although its turn
// would only come in the second.
TEST_F(DamagedAssetsTest, AMissingLevelFileIsNoticedAtBootAndLeftOut) {
    fs::remove(root / "assets/levels/Level02.json");
    RunResult run = PlayCopy(2);
    EXPECT_EQ(run.status, 0) << run.output;
    // Kept as a position, because the next check compares it with where the first race is
    // announced.
    const size_t noticed = run.output.find("assets/levels/Level02.json is missing");
    ASSERT_NE(noticed, std::string::npos) << run.output;
    EXPECT_LT(noticed, run.output.find("race 1:")) << "said at boot, before any race";
    EXPECT_EQ(Occurrences(run.output, "Level02.json"), 1u) << run.output;
    // Level03 moves up into the place that Level02 would have had.
    EXPECT_NE(run.output.find("race 2: level Level03 "), std::string::npos) << run.output;
}

}  // namespace
