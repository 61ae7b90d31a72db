#include "app/event_log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/store_aside.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/events/event_types.h"

namespace app {

namespace fs = std::filesystem;

namespace {

struct FileId {
    dev_t device;
    ino_t inode;
    friend bool operator==(const FileId&, const FileId&) = default;
};

std::optional<FileId> IdOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

// The path with every symbolic link on the way resolved, the last one too even when it points at
// nothing yet (opening it would create what it points at), and with "." and ".." gone.
fs::path Resolve(const fs::path& path) {
    std::error_code ec;
    fs::path current = fs::absolute(path, ec);
    if (ec) current = path;
    for (int hop = 0; hop < 40; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(current, ec))) break;
        const fs::path target = fs::read_symlink(current, ec);
        if (ec) break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    fs::path resolved = fs::weakly_canonical(current, ec);
    return ec ? current.lexically_normal() : resolved;
}

// The same name in the same folder, the folder compared on disk when it exists.
bool SameName(const fs::path& a, const fs::path& b) {
    const fs::path ra = Resolve(a);
    const fs::path rb = Resolve(b);
    if (ra == rb) return true;
    if (ra.filename() != rb.filename()) return false;
    const std::optional<FileId> folderA = IdOf(ra.parent_path());
    return folderA && folderA == IdOf(rb.parent_path());
}

[[noreturn]] void Refuse(const fs::path& path, const fs::path& guarded) {
    throw EventLogRefused(fmt::format(
        "option '--event-log': '{}' is the preference store's file '{}'; the event log would overwrite it",
        path.string(), guarded.string()));
}

}  // namespace

std::vector<fs::path> StoreFiles(const fs::path& database) {
    return {database, engine::WithSuffix(database, "-wal"), engine::WithSuffix(database, "-shm"),
            engine::WithSuffix(database, "-journal")};
}

void EventLog::Check(const fs::path& path, const std::vector<fs::path>& guarded) {
    // By name too: a guarded file that does not exist yet must not be made by the event log.
    const std::optional<FileId> id = IdOf(path);
    for (const fs::path& file : guarded) {
        if (SameName(path, file) || (id && id == IdOf(file))) Refuse(path, file);
    }
}

EventLog::EventLog(const fs::path& path, const std::vector<fs::path>& guarded) : path_(path) {
    Check(path, guarded);
    // Opened without emptying it, so that the file opened is the one compared, and only then emptied.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        throw engine::InvalidOperationError(
            fmt::format("cannot write the event log '{}': {}", path.string(), std::strerror(errno)));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw engine::InvalidOperationError(
            fmt::format("cannot write the event log '{}': {}", path.string(), std::strerror(error)));
    }
    for (const fs::path& file : guarded) {
        if (IdOf(file) == FileId{info.st_dev, info.st_ino}) {
            ::close(fd);
            Refuse(path, file);
        }
    }
    // Devices and pipes have nothing to empty.
    if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        throw engine::InvalidOperationError(
            fmt::format("cannot empty the event log '{}': {}", path.string(), std::strerror(error)));
    }
    out_ = ::fdopen(fd, "w");
    if (!out_) {
        const int error = errno;
        ::close(fd);
        throw engine::InvalidOperationError(
            fmt::format("cannot write the event log '{}': {}", path.string(), std::strerror(error)));
    }
    Vorn::Managers::Events::EventManager::SetRaiseObserver(
        [this](EventTypes type, const Vorn::Managers::Events::EventArgs* args) {
            if (failed_) return;
            // Keys in a fixed, readable order: frame, time, event, then the record with its kind first.
            nlohmann::ordered_json line;
            line["frame"] = engine::Time::frameCount();
            line["time"] = std::round(engine::Time::timeAsDouble() * 1e6) / 1e6;  // to the microsecond
            line["event"] = EventTypeName(type);
            if (args) {
                nlohmann::json fields = nlohmann::json::object();
                args->WriteFields(fields);
                nlohmann::ordered_json record;
                record["kind"] = args->KindName();
                for (auto& [key, value] : fields.items()) record[key] = value;
                line["args"] = std::move(record);
            } else {
                line["args"] = nullptr;
            }
            WriteLine(line.dump());
        });
}

EventLog::~EventLog() { Close(); }

void EventLog::WriteLine(const std::string& line) {
    if (failed_ || !out_) return;
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fputc('\n', out_) == EOF) {
        Fail(errno);
    }
}

void EventLog::Fail(int error) {
    if (failed_) return;
    failed_ = true;
    engine::Log::Error("cannot write the event log '{}': {}; no more events are written to it",
                       path_.string(), error != 0 ? std::strerror(error) : "write failed");
}

bool EventLog::Close() {
    if (!out_) return ok();
    Vorn::Managers::Events::EventManager::SetRaiseObserver({});
    errno = 0;
    if (!failed_ && std::fflush(out_) != 0) Fail(errno);
    errno = 0;
    if (std::fclose(out_) != 0) Fail(errno);
    out_ = nullptr;
    return ok();
}

}  // namespace app
