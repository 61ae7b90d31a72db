#include "engine/prefs/sqlite_connection.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace engine {

namespace {
// Waits this long for another process that holds the write lock (a second copy of the game) instead of
// failing at once.
constexpr int kBusyTimeoutMs = 2000;

// SQLite reads a null pointer as SQL NULL, whatever the length; an empty view may carry one.
const char* NonNull(std::string_view text) { return text.data() ? text.data() : ""; }
}  // namespace

void CheckSqlite(sqlite3* db, int rc, std::string_view what) {
    if (rc == SQLITE_OK) return;
    const char* detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw SqliteError(rc & 0xff, fmt::format("{}: {}", what, detail));
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    CheckSqlite(db, rc, fmt::format("cannot prepare \"{}\"", sql));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::BindText(int index, std::string_view text) {
    CheckSqlite(db_,
                sqlite3_bind_text64(stmt_, index, NonNull(text), text.size(), SQLITE_STATIC, SQLITE_UTF8),
                "cannot bind a text");
}

void SqliteStatement::BindInt(int index, int64_t value) {
    CheckSqlite(db_, sqlite3_bind_int64(stmt_, index, value), "cannot bind an integer");
}

void SqliteStatement::BindDouble(int index, double value) {
    CheckSqlite(db_, sqlite3_bind_double(stmt_, index, value), "cannot bind a number");
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message belongs to the failed step; read it before the reset below can replace it.
    SqliteError error(rc & 0xff, sqlite3_errmsg(db_));
    Reset();
    throw error;
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string_view SqliteStatement::ColumnText(int column) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))};
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }
int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

SqliteConnection::SqliteConnection(const std::string& location, Mode mode) {
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(location.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // Even a failed open hands back a handle, which holds the message and must still be closed.
        SqliteError error(rc & 0xff,
                          fmt::format("cannot open: {}", db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw error;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

void SqliteConnection::Execute(std::string_view sql) {
    SqliteStatement statement(db_, sql);
    while (statement.Step()) {
    }
}

std::string SqliteConnection::QueryText(std::string_view sql) {
    SqliteStatement statement(db_, sql);
    if (!statement.Step()) return {};
    return std::string(statement.ColumnText(0));
}

bool SqliteConnection::IsReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

}  // namespace engine
