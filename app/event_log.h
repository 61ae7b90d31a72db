#pragma once
// The command line's event log: one JSON line per raised game event.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// The event log was pointed at a file that must not be overwritten: a usage error.
class EventLogRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The files of the preference store whose database is `database`: the database and SQLite's side files
// ("-wal", "-shm", "-journal"), whether they exist now or not.
std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& database);

class EventLog {
public:
    // Starts writing to `path`, created or emptied. A path that is one of the `guarded` files is refused
    // with EventLogRefused before anything is written or emptied: the same file on disk (device and
    // inode, through a hard link, a symbolic link or another spelling of the path) or, for a guarded file
    // that does not exist yet, the same name in the same folder. InvalidOperationError when the file
    // cannot be opened.
    EventLog(const std::filesystem::path& path, const std::vector<std::filesystem::path>& guarded);
    // The refusal of the constructor, without opening anything: EventLogRefused when `path` names one of
    // the `guarded` files as they are on disk now.
    static void Check(const std::filesystem::path& path, const std::vector<std::filesystem::path>& guarded);
    // Stops observing the bus and closes the file (see Close).
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // False once a line could not be written; the failure is logged once, and nothing more is written.
    bool ok() const { return !failed_; }
    // Stops observing the bus, writes out what is buffered and closes the file; returns ok(). Later
    // calls only return ok().
    bool Close();

private:
    void WriteLine(const std::string& line);
    void Fail(int error);

    std::filesystem::path path_;
    std::FILE* out_ = nullptr;
    bool failed_ = false;
};

}  // namespace app
