/*
 * Keeps preferences (int, float or string by key) in an SQLite file, with a copy in memory that
 * answers the reads. Opening checks what lies at the path, moves an unusable store aside and
 * starts afresh, then loads the rows into cache_. A write goes to the database first and reaches
 * cache_ after it has succeeded, so a failed one leaves the cached value as it was. SQLite errors
 * leave here as InvalidOperationError, with the file and, where there is one, the key named.
 */
#include "engine/prefs/preference_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/prefs/sqlite_connection.h"
#include "engine/prefs/store_aside.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// `value` has no declared type, so SQLite stores what is bound without converting it; the `type`
// column tells Load how to read it. CheckContents compares the columns with this shape, so a
// change here needs one there.
constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL)";
// The key is the primary key, so saving replaces its row, type included: a key that was an int and
// becomes a string still has one row.
constexpr std::string_view kUpsert = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";
constexpr std::string_view kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr std::string_view kDeleteAll = "DELETE FROM prefs";

// SQLite turns a bound NaN into NULL, which the table refuses, so the values a REAL cannot carry are
// written as these words in a 'float' row.
constexpr std::string_view kNaN = "nan";
constexpr std::string_view kInfinity = "inf";
constexpr std::string_view kMinusInfinity = "-inf";

// Results that say the file may be fine but cannot be had right now: moving it aside would throw away
// a good store (another copy of the game may be writing it).
bool IsTransient(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM || code == SQLITE_FULL ||
           code == SQLITE_INTERRUPT;
}

// Looks for the side files as well, since a write-ahead log can be left without its database.
// symlink_status does not follow links, so a dangling link counts as something there. A status
// that cannot be read counts as nothing.
bool AnythingAt(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (fs::exists(fs::symlink_status(WithSuffix(file, suffix), ec))) return true;
    }
    return false;
}

// Garbage and damaged pages fail the check; a file holding other tables, or a prefs table of another
// shape, belongs to something else and is neither read nor added to.
void CheckContents(SqliteConnection& db) {
    // A sound file gives the single row "ok"; otherwise the rows describe problems, and the text
    // is put into the error.
    std::string check = db.QueryText("PRAGMA quick_check");
    if (check != "ok") throw SqliteError(SQLITE_CORRUPT, fmt::format("damaged: {}", check));

    // The escape makes the underscore literal, as LIKE would otherwise take it for any character.
    // This leaves out SQLite's own objects, such as the automatic index behind the TEXT primary
    // key, which would fail the test below.
    SqliteStatement objects(
        db.Raw(), "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    bool hasTable = false;
    while (objects.Step()) {
        if (objects.ColumnText(0) != "table" || objects.ColumnText(1) != "prefs") {
            throw SqliteError(SQLITE_NOTADB, fmt::format("not a preference store: it holds the {} '{}'",
                                                         objects.ColumnText(0), objects.ColumnText(1)));
        }
        hasTable = true;
    }
    // An empty database is acceptable: OpenFile creates the table next.
    if (!hasTable) return;

    struct Column {
        std::string_view name, type;
        int primaryKey;
    };
    constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"type", "TEXT", 0}, {"value", "", 0}};
    SqliteStatement columns(db.Raw(),
                            "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs')");
    size_t count = 0;
    while (columns.Step()) {
        // The bound is tested first, so a fourth column fails here without reading past kExpected.
        // Order matters too: the columns must come as key, type, value, each NOT NULL.
        bool matches = count < std::size(kExpected) && columns.ColumnText(0) == kExpected[count].name &&
                       columns.ColumnText(1) == kExpected[count].type && columns.ColumnInt(2) == 1 &&
                       columns.ColumnInt(3) == kExpected[count].primaryKey;
        if (!matches) {
            throw SqliteError(SQLITE_NOTADB, fmt::format("not a preference store: unexpected column '{}' {}",
                                                         columns.ColumnText(0), columns.ColumnText(1)));
        }
        ++count;
    }
    // The loop catches wrong and extra columns; a table that ends early shows only in the count.
    if (count != std::size(kExpected)) {
        throw SqliteError(SQLITE_NOTADB, "not a preference store: columns missing");
    }
}

// Reverses BindUpsert's encoding of floats. Empty means the row holds no usable float, and Load
// then skips it.
std::optional<float> DecodeFloat(const SqliteStatement& row, int column) {
    switch (row.ColumnType(column)) {
        case SQLITE_FLOAT: {
            double value = row.ColumnDouble(column);
            // Narrowing a double beyond float's range is undefined; such a value was not written by us.
            if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max()) {
                return std::nullopt;
            }
            // Infinities and NaN pass the range test above and keep their meaning when narrowed; a
            // finite value is rounded to the nearest float where needed.
            return static_cast<float>(value);
        }
        // A whole number is accepted, rounded where float lacks the digits: 16777217 becomes
        // 16777216.
        case SQLITE_INTEGER: return static_cast<float>(row.ColumnInt(column));
        case SQLITE_TEXT: {
            std::string_view text = row.ColumnText(column);
            if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
            if (text == kInfinity) return std::numeric_limits<float>::infinity();
            if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

// Refuses what does not fit instead of wrapping: 3000000000 is above 2147483647 and gives empty.
std::optional<int32_t> DecodeInt(const SqliteStatement& row, int column) {
    if (row.ColumnType(column) != SQLITE_INTEGER) return std::nullopt;
    int64_t value = row.ColumnInt(column);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// The names must stand in the order of Value's alternatives, and match both the table's CHECK and
// the words Load compares with. Otherwise values would be saved under a type they cannot be read
// back as.
const char* TypeName(size_t variantIndex) {
    constexpr const char* kNames[] = {"int", "float", "string"};
    return kNames[variantIndex];
}
}  // namespace

// Prepares the three writing statements for reuse. The table must exist already, since SQLite
// refuses to prepare a statement on a missing one. They take the connection from db_, because the
// parameter has been moved from.
PreferenceStore::PreferenceStore(std::unique_ptr<SqliteConnection> db, fs::path path)
    : path_(std::move(path)),
      db_(std::move(db)),
      upsert_(std::make_unique<SqliteStatement>(db_->Raw(), kUpsert)),
      delete_(std::make_unique<SqliteStatement>(db_->Raw(), kDelete)),
      deleteAll_(std::make_unique<SqliteStatement>(db_->Raw(), kDeleteAll)) {}

PreferenceStore::~PreferenceStore() = default;

// Makes at most two attempts. If the first finds an unusable file, that is moved aside and the
// second starts with a free path; a failure there is final, so this cannot loop.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        throw InvalidOperationError(
            fmt::format("Cannot create the preference folder '{}': {}", dataDir.string(), ec.message()));
    }
    const fs::path file = dataDir / kFileName;
    try {
        return OpenFile(file);
    } catch (const SqliteError& error) {
        // A busy or locked store is left where it is, and with nothing at the path there is
        // nothing to move; both are reported to the caller.
        if (IsTransient(error.Code()) || !AnythingAt(file)) {
            throw InvalidOperationError(
                fmt::format("Cannot open the preference store '{}': {}", file.string(), error.what()));
        }
        fs::path aside;
        try {
            aside = MoveStoreAside(file);
        } catch (const InvalidOperationError& moveError) {
            throw InvalidOperationError(
                fmt::format("Cannot open the preference store '{}' ({}), nor set it aside: {}", file.string(),
                            error.what(), moveError.what()));
        }
        Log::Warning("Preference store '{}' could not be used ({}); moved it to '{}' and started a fresh one",
                     file.string(), error.what(), aside.string());
    }
    try {
        return OpenFile(file);
    } catch (const SqliteError& error) {
        throw InvalidOperationError(
            fmt::format("Cannot create a preference store '{}': {}", file.string(), error.what()));
    }
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const fs::path& file) {
    // A writing connection may recover, checkpoint or delete the write-ahead log when it closes; a file
    // that is to be moved aside should keep the bytes it had, so it is first looked at read-only. A
    // read-only look that needs a write (a journal to roll back) is left to the writing connection.
    if (AnythingAt(file)) {
        try {
            SqliteConnection probe(file.string(), SqliteConnection::Mode::ReadOnly);
            CheckContents(probe);
        } catch (const SqliteError& error) {
            // SQLITE_READONLY says that the look needed a write, not that the file is bad. Other
            // errors go to Open, which decides about moving the store aside.
            if (error.Code() != SQLITE_READONLY) throw;
        }
    }
    auto db = std::make_unique<SqliteConnection>(file.string());
    if (db->IsReadOnly()) throw SqliteError(SQLITE_READONLY, "the file cannot be written");
    // Checked again on this connection: the look above may have been given up before it reached
    // the contents, and the file was closed in between.
    CheckContents(*db);
    // Without WAL (a file system that cannot share memory) writes are still durable, only slower.
    std::string mode = db->QueryText("PRAGMA journal_mode=WAL");
    if (mode != "wal") Log::Warning("Preference store '{}' runs in journal mode '{}'", file.string(), mode);
    // In WAL mode this syncs the log at each commit, so a saved preference survives a power cut;
    // NORMAL could lose the latest ones.
    db->Execute("PRAGMA synchronous=FULL");
    // Must come before the constructor, which prepares its statements against this table.
    db->Execute(kCreateTable);
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(db), file));
    store->Load();
    return store;
}

// Needs no check and no Load, as the database starts empty, and it vanishes with the connection.
// The empty path makes Fail speak of the in-memory store.
std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    auto db = std::make_unique<SqliteConnection>(":memory:");
    db->Execute(kCreateTable);
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(db), {}));
}

// Fills the cache from the table. A row whose value does not fit its type is skipped with a
// warning and stays in the database, where a later write to that key replaces it; until then the
// key counts as absent.
void PreferenceStore::Load() {
    SqliteStatement rows(db_->Raw(), "SELECT key, type, value FROM prefs");
    while (rows.Step()) {
        std::string_view type = rows.ColumnText(1);
        std::optional<Value> value;
        if (type == "int") {
            if (auto v = DecodeInt(rows, 2)) value = *v;
        } else if (type == "float") {
            if (auto v = DecodeFloat(rows, 2)) value = *v;
        } else if (type == "string" && rows.ColumnType(2) == SQLITE_TEXT) {
            // Copied into a string, since the text of a row is valid only until the next Step.
            value = std::string(rows.ColumnText(2));
        }
        if (!value) {
            Log::Warning("Preference '{}' in '{}' is not a readable {}; ignoring it", rows.ColumnText(0),
                         path_.string(), type);
            continue;
        }
        cache_.insert_or_assign(std::string(rows.ColumnText(0)), std::move(*value));
    }
}

bool PreferenceStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

// Gives the default both for a missing key and for one of another type, without converting: after
// SetInt("a", 5), GetFloat("a", 1) returns 1, although HasKey("a") is true.
template <class T>
T PreferenceStore::Get(std::string_view key, T def) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return def;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : def;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t def) const { return Get(key, def); }

float PreferenceStore::GetFloat(std::string_view key, float def) const { return Get(key, def); }

// Does not use Get, because the cache holds std::string while the default is a view. The result is
// a copy, so later writes do not affect it.
std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(def);
}

// Describes the cached value with its type for a message; long text is cut at 80 bytes or a little
// before.
std::string PreferenceStore::Describe(std::string_view key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return "nothing";
    if (const auto* i = std::get_if<int32_t>(&it->second)) return fmt::format("int {}", *i);
    if (const auto* f = std::get_if<float>(&it->second)) return fmt::format("float {}", *f);
    constexpr size_t kShown = 80;
    const std::string& text = std::get<std::string>(it->second);
    if (text.size() <= kShown) return fmt::format("text \"{}\"", text);
    // The text has more than 80 bytes here, so text[80] exists. Bytes of the form 10xxxxxx
    // continue a UTF-8 character: if a two-byte one fills bytes 79 and 80, the cut steps back to
    // 79 and drops it whole.
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return fmt::format("text \"{}…\" ({} bytes)", text.substr(0, cut), text.size());
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) { Write(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Write(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

// Fills the parameters of the shared upsert_ without running it; the caller must step and reset it
// before the next bind, which SQLite refuses on a statement still in progress.
void PreferenceStore::BindUpsert(std::string_view key, const Value& value) {
    upsert_->BindText(1, key);
    upsert_->BindText(2, TypeName(value.index()));
    if (const auto* i = std::get_if<int32_t>(&value)) {
        upsert_->BindInt(3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        if (std::isnan(*f)) {
            upsert_->BindText(3, kNaN);
        } else if (std::isinf(*f)) {
            upsert_->BindText(3, *f > 0 ? kInfinity : kMinusInfinity);
        } else {
            // A double holds any finite float exactly, so DecodeFloat gets the same value back.
            upsert_->BindDouble(3, *f);
        }
    } else {
        upsert_->BindText(3, std::get<std::string>(value));
    }
}

// Saves one value in a transaction of its own. Fail throws, so Commit is not reached after a
// failed bind, nor Remember after a failed commit.
void PreferenceStore::Write(std::string_view key, Value value) {
    try {
        BindUpsert(key, value);
    } catch (const SqliteError& error) {
        upsert_->Reset();
        Fail("save the preference", key, error);
    }
    Commit(*upsert_, "save the preference", key);
    Remember(key, std::move(value));
}

// Looks the key up by its view first, so replacing a known preference builds no key string.
void PreferenceStore::Remember(std::string_view key, Value value) {
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
}

void PreferenceStore::SetInts(std::initializer_list<std::pair<std::string_view, int32_t>> values) {
    WriteInts(values);
}

void PreferenceStore::SetInts(const std::vector<std::pair<std::string, int32_t>>& values) { WriteInts(values); }

// Saves the values together or not at all. With a key given twice the later value wins, in the
// table and in the cache alike, since both are filled in the range's order.
template <class Range>
void PreferenceStore::WriteInts(const Range& values) {
    try {
        // IMMEDIATE takes the write lock now, so a store that another process is writing fails
        // here, before anything has changed.
        db_->Execute("BEGIN IMMEDIATE");
    } catch (const SqliteError& error) {
        Fail("start saving several preferences", std::nullopt, error);
    }
    for (const auto& [key, value] : values) {
        try {
            BindUpsert(key, Value{value});
            while (upsert_->Step()) {
            }
            // The same statement serves the next pair and has to be reset before it can be bound
            // again.
            upsert_->Reset();
        } catch (const SqliteError& error) {
            // The statement is ended before the transaction is undone, and both happen before Fail
            // throws.
            upsert_->Reset();
            RollBack();
            Fail("save the preference", key, error);
        }
    }
    try {
        db_->Execute("COMMIT");
    } catch (const SqliteError& error) {
        // A COMMIT that fails, for instance as busy, can leave the transaction open; the next
        // BEGIN would then be refused.
        RollBack();
        Fail("save several preferences", std::nullopt, error);
    }
    // The cache changes after the COMMIT, so it never shows values of a transaction that was
    // undone.
    for (const auto& [key, value] : values) Remember(key, value);
}

// Swallows its own failure so that the caller can go on to report the error that led here.
void PreferenceStore::RollBack() noexcept {
    try {
        db_->Execute("ROLLBACK");
    } catch (const std::exception&) {
        // SQLite may have rolled the transaction back itself already; there is nothing left to undo.
    }
}

// Deleting an absent key is no error: the statement matches no row and the cache has nothing to
// erase.
void PreferenceStore::DeleteKey(std::string_view key) {
    try {
        delete_->BindText(1, key);
    } catch (const SqliteError& error) {
        delete_->Reset();
        Fail("delete the preference", key, error);
    }
    Commit(*delete_, "delete the preference", key);
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
}

void PreferenceStore::DeleteAll() {
    Commit(*deleteAll_, "delete all preferences", std::nullopt);
    cache_.clear();
}

// Runs a bound statement to its end. With no transaction open SQLite commits it by itself.
// WriteInts steps its statements directly instead, because its failures must also roll back.
void PreferenceStore::Commit(SqliteStatement& statement, std::string_view action,
                             std::optional<std::string_view> key) {
    try {
        while (statement.Step()) {
        }
        statement.Reset();
    } catch (const SqliteError& error) {
        Fail(action, key, error);
    }
}

// Logs the error and always throws, so callers need no return after it. Without a key the message
// names only the action: "Could not delete all preferences in the in-memory store: ...".
void PreferenceStore::Fail(std::string_view action, std::optional<std::string_view> key,
                           const std::exception& error) const {
    std::string where =
        path_.empty() ? std::string("the in-memory store") : fmt::format("'{}'", path_.string());
    std::string message = key ? fmt::format("Could not {} '{}' in {}: {}", action, *key, where, error.what())
                              : fmt::format("Could not {} in {}: {}", action, where, error.what());
    Log::Error("{}", message);
    throw InvalidOperationError(message);
}

}  // namespace engine
