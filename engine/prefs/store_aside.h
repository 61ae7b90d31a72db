#pragma once
// Moving a preference file that cannot be used out of the way, so that a fresh store can take its place
// and the old bytes are kept for whoever wants to look at them.
#include <chrono>
#include <filesystem>

namespace engine {

// Renames `file` (a file, or whatever else sits at that name) to
// "<file>.broken-YYYYMMDD-HHMMSS" in local time, adding "-1", "-2", ... when that name is taken, and
// moves SQLite's "-wal" and "-shm" companions along so that they still pair with it. Returns the new
// name. Throws InvalidOperationError when a rename fails.
std::filesystem::path MoveStoreAside(
    const std::filesystem::path& file,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The names SQLite gives a database's write-ahead log and shared-memory index.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix);

}  // namespace engine
