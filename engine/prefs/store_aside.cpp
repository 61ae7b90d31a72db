/*
 * Finds a name that neither a file nor a companion holds yet, then renames the database and its
 * companions to it one by one.
 */
#include "engine/prefs/store_aside.h"

#include <fmt/format.h>

#include <ctime>
#include <system_error>

#include "engine/core/errors.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kCompanions[] = {"-wal", "-shm"};

bool Taken(const fs::path& name) {
    std::error_code ec;
    // symlink_status, so that a dangling link still counts as taken.
    if (fs::exists(fs::symlink_status(name, ec))) return true;
    // A POSIX rename silently replaces a file at its target, so a leftover log under the new name
    // makes that name taken too.
    for (const char* suffix : kCompanions) {
        if (fs::exists(fs::symlink_status(WithSuffix(name, suffix), ec))) return true;
    }
    return false;
}

std::string Stamp(std::chrono::system_clock::time_point now) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void Rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        throw InvalidOperationError(
            fmt::format("cannot move '{}' to '{}': {}", from.string(), to.string(), ec.message()));
    }
}
}  // namespace

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

fs::path MoveStoreAside(const fs::path& file, std::chrono::system_clock::time_point now) {
    const std::string base = file.string() + ".broken-" + Stamp(now);
    fs::path target = base;
    // With the base name and "-1" both taken, the loop tries "-1", then "-2", and stops there.
    for (int counter = 1; Taken(target); ++counter) target = fmt::format("{}-{}", base, counter);

    std::error_code ec;
    // A missing database is skipped, not an error, so a companion left on its own still moves.
    if (fs::exists(fs::symlink_status(file, ec))) Rename(file, target);
    for (const char* suffix : kCompanions) {
        fs::path companion = WithSuffix(file, suffix);
        // The suffix goes after any counter, as in "...-1-wal", because SQLite looks for the log
        // under the database's full name plus "-wal".
        if (fs::exists(fs::symlink_status(companion, ec))) Rename(companion, WithSuffix(target, suffix));
    }
    return target;
}

}  // namespace engine
