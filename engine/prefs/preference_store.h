#pragma once
// The key-value preference store: typed values (32-bit int, 32-bit float, text) kept in one SQLite
// table. Gets are answered from a cache loaded at open; every set is written through at once and is on
// disk when it returns. Not thread-safe: the game reads and writes it from its main thread only.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class SqliteConnection;
class SqliteStatement;

class PreferenceStore {
public:
    // Opens `dataDir`/prefs.sqlite, creating the folder and the file when missing. A file that cannot be
    // used is moved aside (see MoveStoreAside) with a warning and a fresh store takes its place. Throws
    // InvalidOperationError only when not even a fresh store can be made there, or when another process
    // keeps the file locked.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir);
    // A store that lives only as long as the object, for when the data folder is unusable.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    static constexpr const char* kFileName = "prefs.sqlite";

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const;
    // A missing key, or one that holds another type, gives `def`.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    // The stored value with its type, for messages about a damaged one: `int 5`, `float 0.5`,
    // `text "abc"` (long texts cut short), or `nothing` for a missing key.
    std::string Describe(std::string_view key) const;

    // Each write replaces whatever the key held, of any type. On failure it logs, throws
    // InvalidOperationError and leaves the store as it was.
    void SetInt(std::string_view key, int32_t value);
    // NaN and the infinities are kept too (NaN comes back as a quiet NaN, its payload is not kept).
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Writes several ints in one transaction: on disk all together or, on failure (logged, then
    // InvalidOperationError), none of them, with the store as it was.
    void SetInts(std::initializer_list<std::pair<std::string_view, int32_t>> values);
    // The same for a list made at run time (a purchase, a payout over every currency).
    void SetInts(const std::vector<std::pair<std::string, int32_t>>& values);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The database file; empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PreferenceStore(std::unique_ptr<SqliteConnection> db, std::filesystem::path path);
    static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file);

    void Load();
    template <class T>
    T Get(std::string_view key, T def) const;
    void Write(std::string_view key, Value value);
    // Binds the upsert's parameters; throws SqliteError.
    void BindUpsert(std::string_view key, const Value& value);
    void Remember(std::string_view key, Value value);
    void RollBack() noexcept;
    template <class Range>
    void WriteInts(const Range& values);
    // Runs a prepared write whose parameters are bound. `action` and `key` only name it in the error.
    void Commit(SqliteStatement& statement, std::string_view action, std::optional<std::string_view> key);
    [[noreturn]] void Fail(std::string_view action, std::optional<std::string_view> key,
                           const std::exception& error) const;

    std::filesystem::path path_;
    Cache cache_;
    // The connection outlives its statements: members are destroyed in reverse order.
    std::unique_ptr<SqliteConnection> db_;
    std::unique_ptr<SqliteStatement> upsert_;
    std::unique_ptr<SqliteStatement> delete_;
    std::unique_ptr<SqliteStatement> deleteAll_;
};

}  // namespace engine
