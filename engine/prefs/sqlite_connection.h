#pragma once
// A thin owner of one SQLite connection and its prepared statements, used only by the preference store.
// It keeps sqlite3.h out of the store's public header and turns every failed call into a SqliteError
// that still carries SQLite's result code, so the store can tell a bad file from a busy one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/errors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteError : public InvalidOperationError {
public:
    SqliteError(int code, const std::string& message) : InvalidOperationError(message), code_(code) {}
    // The primary result code (SQLITE_NOTADB, SQLITE_BUSY, ...).
    int Code() const noexcept { return code_; }

private:
    int code_;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void BindText(int index, std::string_view text);
    void BindInt(int index, int64_t value);
    void BindDouble(int index, double value);
    // Advances to the next row; false once the statement is done. Throws SqliteError on failure.
    bool Step();
    // Readies the statement for its next use and drops the bound values, so that no text stays
    // referenced after the call that bound it.
    void Reset();

    // Column reads of the current row; the text stays valid until the next Step or Reset.
    int ColumnType(int column) const;
    std::string_view ColumnText(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection {
public:
    enum class Mode { ReadWrite, ReadOnly };
    // Opens the database at `location`, creating it when missing in ReadWrite mode; ":memory:" gives a
    // private in-memory one.
    explicit SqliteConnection(const std::string& location, Mode mode = Mode::ReadWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs one statement that takes no parameters, skipping whatever rows it returns.
    void Execute(std::string_view sql);
    // The first column of the first row as text ("" when there is no row).
    std::string QueryText(std::string_view sql);
    bool IsReadOnly() const;

    sqlite3* Raw() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Throws SqliteError for any result other than SQLITE_OK, naming `what` and SQLite's own message.
void CheckSqlite(sqlite3* db, int rc, std::string_view what);

}  // namespace engine
