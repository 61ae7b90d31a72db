#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& CurrentMinimum() {
    static LogLevel level = LogLevel::Info;
    return level;
}
void WriteToStderr(LogLevel level, std::string_view text) {
    if (level >= LogLevel::Warning) {
        std::fprintf(stderr, "%s: %.*s\n", Log::LevelName(level), static_cast<int>(text.size()), text.data());
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (!Enabled(level)) return;
    if (auto& sink = CurrentSink()) {
        sink(level, text);
    } else {
        WriteToStderr(level, text);
    }
}

bool Log::Enabled(LogLevel level) { return level >= CurrentMinimum(); }
void Log::SetMinimumLevel(LogLevel level) { CurrentMinimum() = level; }
LogLevel Log::MinimumLevel() { return CurrentMinimum(); }

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() : previousLevel_(Log::MinimumLevel()) {
    Log::SetMinimumLevel(LogLevel::Debug);
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back(LogLine{level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
    Log::SetMinimumLevel(previousLevel_);
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (const auto& line : lines_) {
        if (line.level >= level && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& line : lines_) {
        if (line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine
