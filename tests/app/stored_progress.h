#pragma once
// A data folder holding the progress a player's earlier runs would have left: the level counter and the
// level order, written to the store the executable opens.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace app_test {

inline void SeedStore(const std::filesystem::path& dataDir, int level, const std::string& levelList) {
    std::filesystem::create_directories(dataDir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    const std::string sql =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
        "('int','float','string')), value NOT NULL);"
        "INSERT OR REPLACE INTO prefs VALUES('Level','int'," +
        std::to_string(level) +
        ");"
        "INSERT OR REPLACE INTO prefs VALUES('LevelList','string','" +
        levelList + "');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace app_test
