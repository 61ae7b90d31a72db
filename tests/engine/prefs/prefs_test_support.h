/*
 * Gives the preference tests a temporary folder that removes itself, whole-file reads and writes,
 * and raw SQL access to a database. Tests use the byte helpers to plant or compare file contents,
 * and RawDb to build databases or inspect stored rows without going through the store. SQL errors
 * are reported as test failures rather than thrown, so a test carries on after one.
 */
#pragma once
// Shared pieces of the preference store tests: a fresh folder per test and a second, independent
// SQLite connection that looks at the file the way another program would.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace prefs_test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "vellox-prefs-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the
        // finished path is read back from the same string.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overloads keep a failed cleanup from throwing out of the destructor.
        std::error_code ec;
        // A test may have taken write permission from the folder, and without it the entries
        // inside could not be removed.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::string ReadBytes(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct RawRow {
    std::string type;
    int valueType = SQLITE_NULL;  // the storage class SQLite kept the value in
    std::string valueText;
    double valueReal = 0;
};

class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        // A missing file is created. SQLite normally hands back a handle even when opening fails,
        // so the destructor closes it in either case.
        int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) ADD_FAILURE() << "raw open failed: " << sqlite3_errstr(rc);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        // The message is allocated by SQLite and must go back to it; freeing null after a success
        // does nothing.
        sqlite3_free(error);
    }

    // The first column of the first row as text, or nullopt when there is no row.
    std::optional<std::string> Text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return result;
        }
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // A NULL column becomes an empty string, which keeps it distinct from nullopt for no
            // row. The byte count preserves embedded zero characters.
            result = text ? std::string(text, sqlite3_column_bytes(stmt, 0)) : std::string();
        }
        sqlite3_finalize(stmt);
        return result;
    }

    // Returns nullopt when the key has no row, and also after a failed prepare, which is reported
    // as a test failure as well.
    std::optional<RawRow> Row(std::string_view key) {
        sqlite3_stmt* stmt = nullptr;
        std::optional<RawRow> result;
        if (sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?", -1, &stmt, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_);
            return result;
        }
        // Binding a null pointer would bind SQL NULL, and "key = NULL" matches no row, so a
        // default string_view is turned into an empty text. SQLITE_STATIC makes no copy, which is
        // fine because the key outlives the statement.
        sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            RawRow row;
            // The type has to be read before any conversion of the same column.
            row.valueType = sqlite3_column_type(stmt, 1);
            row.valueReal = sqlite3_column_double(stmt, 1);
            row.type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))) {
                row.valueText.assign(text, sqlite3_column_bytes(stmt, 1));
            }
            result = row;
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace prefs_test
