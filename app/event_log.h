#pragma once
// The command line's event log: one JSON line per raised game event.
#include <filesystem>
#include <fstream>

namespace app {

class EventLog {
public:
    // Starts writing to `path` (created or truncated); InvalidOperationError when it cannot be opened.
    explicit EventLog(const std::filesystem::path& path);
    // Stops observing the bus and flushes the file.
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

private:
    std::ofstream out_;
};

}  // namespace app
