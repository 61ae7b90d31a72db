/*
 * Checks what opening a store does when the file or its folder is unusable. Content or permissions
 * that make the file unusable lead to it being renamed beside the original and a new store taking
 * its place, while a locked file or a bad folder gives an error and moves nothing. The broken
 * files come from a table of makers that feeds one parameterized test. MoveStoreAside is also
 * tested directly with a fixed time, so the names it picks can be compared exactly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <regex>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/store_aside.h"
#include "prefs_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_test::RawDb;
using prefs_test::ReadBytes;
using prefs_test::TempDir;
using prefs_test::WriteBytes;

// Finds the moved main files only. The whole name must match, so
// "prefs.sqlite.broken-20240305-070809-1" counts while the same name ending in "-wal" does not,
// and a store moved with its companions is still one entry.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, std::regex(R"(prefs\.sqlite\.broken-\d{8}-\d{6}(-\d+)?)"))) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The connection closes on return, so the maker can cut the file or the store can open it without
// a second handle in the way.
void MakeDatabase(const fs::path& file, const std::string& sql) {
    RawDb raw(file);
    raw.Exec(sql);
}

// The name becomes part of the test name, so it may hold only letters and digits and has to be
// unique in the table.
struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

// Starts with plain text instead of the SQLite header. Since 37 is odd, the loop runs through all
// 256 byte values before repeating, 16 times in total, so zero and high bytes are included.
std::string Garbage() {
    std::string bytes = "this is not a database\n";
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>(i * 37 % 256));
    return bytes;
}

const BrokenCase kBrokenFiles[] = {
    {"GarbageBytes", [](const fs::path& file) { WriteBytes(file, Garbage()); }},
    {"GarbageWithGarbageCompanions",
     [](const fs::path& file) {
         WriteBytes(file, Garbage());
         WriteBytes(WithSuffix(file, "-wal"), "wal bytes");
         WriteBytes(WithSuffix(file, "-shm"), "shm bytes");
     }},
    {"AForeignDatabase",
     [](const fs::path& file) {
         MakeDatabase(file,
                      "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
     }},
    {"AnotherShapeOfPrefsTable",
     [](const fs::path& file) {
         // The table name is right but the type column is missing, so a check for the name alone
         // would accept this file. The row 'k' lets the test notice if old data were carried over.
         MakeDatabase(
             file,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER); INSERT INTO prefs VALUES('k', 1)");
     }},
    {"PrefsTableBesideOtherTables",
     [](const fs::path& file) {
         // The prefs table here has the same columns as in the truncated case below; what makes
         // the file unacceptable is the second table.
         MakeDatabase(file,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);"
                      "CREATE TABLE extra(x)");
     }},
    {"ATruncatedDatabase",
     [](const fs::path& file) {
         // Each of the 2000 values is 80 hex digits, so the table takes over 160,000 bytes and
         // spans many pages. Cutting the file in half keeps its header intact but loses pages that
         // the header and the tree still refer to.
         MakeDatabase(file,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                      "INSERT INTO prefs SELECT 'key' || i, 'string', hex(randomblob(40)) FROM n");
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
};

class BrokenStoreTest : public testing::TestWithParam<BrokenCase> {
protected:
    TempDir dir;
    // Built from dir, so it has to be declared after it; members are initialized in declaration
    // order.
    fs::path file = dir.path() / PreferenceStore::kFileName;
};

TEST_P(BrokenStoreTest, IsMovedAsideKeptAndReplacedByAWorkingStore) {
    GetParam().make(file);
    // Taken before Open, because afterwards this path belongs to the new store.
    const std::string oldBytes = ReadBytes(file);
    const bool hadWal = fs::exists(WithSuffix(file, "-wal"));

    LogCapture log;
    auto store = PreferenceStore::Open(dir.path());

    auto aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), oldBytes);
    if (hadWal) {
        EXPECT_EQ(ReadBytes(WithSuffix(aside[0], "-wal")), "wal bytes");
    }
    EXPECT_TRUE(log.Contains(file.string(), LogLevel::Warning));
    EXPECT_TRUE(log.Contains(aside[0].string(), LogLevel::Warning));

    // One of the makers stores a row under "k", so this also shows that the replacement starts
    // empty.
    EXPECT_FALSE(store->HasKey("k"));
    store->SetInt("k", 11);
    // Closes the first store, so the value read below has to come from the file.
    store.reset();
    // Drops the warnings from the first open, so that any found later belong to the second one.
    log.Clear();
    store = PreferenceStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("k"), 11);
    EXPECT_FALSE(log.Contains("", LogLevel::Warning)) << "the fresh store opens cleanly";
    EXPECT_EQ(AsideFiles(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenStoreTest, testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A directory under the store's name is renamed whole, with its contents, rather than deleted or
// reported as an error.
TEST(BrokenStore, AFolderInPlaceOfTheFileIsMovedAside) {
    TempDir dir;
    fs::path file = dir.path() / PreferenceStore::kFileName;
    fs::create_directory(file);
    WriteBytes(file / "inside.txt", "kept");
    LogCapture log;
    auto store = PreferenceStore::Open(dir.path());
    auto aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0] / "inside.txt"), "kept");
    EXPECT_TRUE(log.Contains(aside[0].string(), LogLevel::Warning));
    store->SetString("s", "ok");
    EXPECT_EQ(store->GetString("s"), "ok");
}

TEST(BrokenStore, AReadOnlyFileIsMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    TempDir dir;
    fs::path file = dir.path() / PreferenceStore::kFileName;
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its permissions change.
    PreferenceStore::Open(dir.path())->SetInt("old", 1);
    // Without further options this replaces the permissions instead of adding to them, which
    // leaves the owner able to read but not write.
    fs::permissions(file, fs::perms::owner_read);
    LogCapture log;
    auto store = PreferenceStore::Open(dir.path());
    EXPECT_EQ(AsideFiles(dir.path()).size(), 1u);
    store->SetInt("new", 2);
    EXPECT_EQ(store->GetInt("new"), 2);
}

// A lock means someone else is using a healthy file. Moving it would cost the user their data, so
// Open has to throw and leave the file in place.
TEST(BrokenStore, ALockedStoreIsNotMovedAside) {
    TempDir dir;
    fs::path file = dir.path() / PreferenceStore::kFileName;
    PreferenceStore::Open(dir.path())->SetInt("precious", 1);
    // Declared after dir, so the connection closes before the folder is removed.
    RawDb other(file);
    other.Exec("PRAGMA locking_mode=EXCLUSIVE");
    // Takes the lock at once, without waiting for a first write, so the Open below meets a file it
    // cannot use.
    other.Exec("BEGIN EXCLUSIVE");
    EXPECT_THROW(PreferenceStore::Open(dir.path()), InvalidOperationError);
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
    other.Exec("COMMIT");
}

TEST(UnusableFolder, AFolderThatCannotBeMadeGivesAClearError) {
    TempDir dir;
    WriteBytes(dir.path() / "file", "not a folder");
    // The first path exists but is a regular file; the second would need that file to be a folder.
    // Neither can be created as a directory.
    for (const fs::path& dataDir : {dir.path() / "file", dir.path() / "file" / "sub"}) {
        try {
            PreferenceStore::Open(dataDir);
            // ADD_FAILURE does not return, so the second path is still tried when the first one
            // gives no error.
            ADD_FAILURE() << "no error for " << dataDir;
        } catch (const InvalidOperationError& error) {
            EXPECT_NE(std::string(error.what()).find(dataDir.string()), std::string::npos) << error.what();
        }
    }
}

TEST(UnusableFolder, AFolderThatCannotBeWrittenGivesAClearError) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    TempDir dir;
    // Read and execute still allow listing and lookup, so only creating the file fails and
    // AsideFiles can scan the folder below.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    try {
        PreferenceStore::Open(dir.path());
        ADD_FAILURE() << "no error for an unwritable folder";
    } catch (const InvalidOperationError& error) {
        EXPECT_NE(std::string(error.what()).find("prefs.sqlite"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

class MoveAsideTest : public testing::Test {
protected:
    // Builds a time from local calendar fields, so the expected names hold in any time zone.
    // std::tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2. With
    // tm_isdst at -1, mktime works out daylight saving itself.
    static std::chrono::system_clock::time_point At(int year, int month, int day, int h, int m, int s) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = h;
        local.tm_min = m;
        local.tm_sec = s;
        local.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&local));
    }

    TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite";
};

// The same time is used for every move, which forces the names to collide. The first copy gets the
// plain name, the second "-1", and the third skips "-2" because of the stray companion and gets
// "-3".
TEST_F(MoveAsideTest, NamesTheCopyAfterTheLocalTimeAndCountsWhenTheNameIsTaken) {
    const auto when = At(2024, 3, 5, 7, 8, 9);
    const fs::path first = dir.path() / "prefs.sqlite.broken-20240305-070809";

    WriteBytes(file, "one");
    EXPECT_EQ(MoveStoreAside(file, when), first);
    EXPECT_FALSE(fs::exists(file));

    WriteBytes(file, "two");
    EXPECT_EQ(MoveStoreAside(file, when), dir.path() / "prefs.sqlite.broken-20240305-070809-1");

    // A name whose companion alone is left over is taken too, or the pair would mix two stores.
    WriteBytes(dir.path() / "prefs.sqlite.broken-20240305-070809-2-wal", "stray");
    WriteBytes(file, "three");
    EXPECT_EQ(MoveStoreAside(file, when), dir.path() / "prefs.sqlite.broken-20240305-070809-3");

    // Later moves must pick a free name rather than overwrite, since a rename could silently
    // replace an earlier copy.
    EXPECT_EQ(ReadBytes(first), "one");
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.sqlite.broken-20240305-070809-1"), "two");
}

// The -wal file can hold committed changes not yet in the main file, so a copy without it could
// lose data. One left behind would sit next to the new store that takes over the old name.
TEST_F(MoveAsideTest, TakesTheCompanionsAlong) {
    WriteBytes(file, "db");
    WriteBytes(WithSuffix(file, "-wal"), "wal");
    WriteBytes(WithSuffix(file, "-shm"), "shm");
    fs::path aside = MoveStoreAside(file, At(2030, 12, 31, 23, 59, 58));
    EXPECT_EQ(aside.filename(), "prefs.sqlite.broken-20301231-235958");
    EXPECT_EQ(ReadBytes(WithSuffix(aside, "-wal")), "wal");
    EXPECT_EQ(ReadBytes(WithSuffix(aside, "-shm")), "shm");
    EXPECT_FALSE(fs::exists(WithSuffix(file, "-wal")));
    EXPECT_FALSE(fs::exists(WithSuffix(file, "-shm")));
}

}  // namespace
}  // namespace engine
