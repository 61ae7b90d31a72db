/*
 * Filters log lines by level and sends each one to the innermost LogCapture or else to the sink or
 * stderr, folding identical neighbours into a count. Log::Write is the path they take: level
 * check, error bookkeeping, capture, repeat check, then output. The held line and its count live
 * in one LogState under a recursive mutex, while the minimum level and the error total are atomics
 * outside it. A held count comes out through FlushHeld, which a different uncaptured line, Flush,
 * SetSink, a new capture and process exit all reach.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// The helpers that take a LogState& expect the caller to hold `mutex`, which guards the other
// fields.
struct LogState {
    // Recursive: a sink that logs reaches Write again on the same thread.
    std::recursive_mutex mutex;
    Log::Sink sink;
    LogCapture* capture = nullptr;
    // The line written last, whose repeats are being counted. `text` keeps its capacity between lines,
    // so comparing and counting a repeat needs no allocation.
    bool holding = false;
    LogLevel level = LogLevel::Info;
    std::string text;
    // Counts the first, written line too, so 2 means that one repeat was withheld.
    uint64_t occurrences = 0;
    std::string lastError;
};

// Kept outside LogState so that Enabled and ErrorCount answer without the lock; relaxed order is
// enough because neither value publishes other data.
std::atomic<LogLevel> minimumLevel{LogLevel::Info};
std::atomic<uint64_t> errorLines{0};

void FlushAtExit();

// Never destroyed: lines may still come from the destructors of other statics, and the count of the
// last line must still be written at exit.
LogState& State() {
    // The initializer runs once, on first use, even when threads race here, so the exit handler is
    // registered once.
    static LogState* state = [] {
        auto* made = new LogState();
        std::atexit(&FlushAtExit);
        return made;
    }();
    return *state;
}

void WriteToStderr(LogLevel level, std::string_view text) {
    if (level >= LogLevel::Warning) {
        std::fprintf(stderr, "%s: %.*s\n", Log::LevelName(level), static_cast<int>(text.size()), text.data());
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

void Emit(LogState& state, LogLevel level, std::string_view text) {
    // The sink runs with the mutex held: lines from other threads wait until it returns.
    if (state.sink) {
        state.sink(level, text);
    } else {
        WriteToStderr(level, text);
    }
}

// Writes the count of the held line when it came more than once and lets it go.
void FlushHeld(LogState& state) {
    if (!state.holding) return;
    // Let go before Emit: if the sink logs, the nested Write must not find this line still held
    // and emit its count again.
    state.holding = false;
    if (state.occurrences < 2) return;
    fmt::basic_memory_buffer<char, 600> line;
    fmt::format_to(std::back_inserter(line), "{} (repeated {} times)", state.text,
                   FormatCount(state.occurrences));
    Emit(state, state.level, std::string_view(line.data(), line.size()));
}

void FlushAtExit() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    FlushHeld(state);
    std::fflush(stderr);
}

}  // namespace

std::string FormatCount(uint64_t count) {
    std::string digits = std::to_string(count);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 gets one at i = 1
        // (6 left) and one at i = 4 (3 left). The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped;
}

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
    if (level == LogLevel::Error) errorLines.fetch_add(1, std::memory_order_relaxed);
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level == LogLevel::Error && state.lastError != text) state.lastError.assign(text);
    if (state.capture) {
        state.capture->lines_.push_back(LogLine{level, std::string(text)});
        return;
    }
    if (state.holding && state.level == level && state.text == text) {
        ++state.occurrences;
        return;
    }
    FlushHeld(state);
    // Recorded before Emit, so a sink that logs the same line from inside the call adds to the
    // count instead of being called again without end.
    state.holding = true;
    state.level = level;
    state.text.assign(text);
    state.occurrences = 1;
    Emit(state, level, text);
}

void Log::Flush() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    FlushHeld(state);
}

uint64_t Log::ErrorCount() { return errorLines.load(std::memory_order_relaxed); }

std::string Log::LastError() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.lastError;
}

bool Log::Enabled(LogLevel level) { return level >= minimumLevel.load(std::memory_order_relaxed); }
void Log::SetMinimumLevel(LogLevel level) { minimumLevel.store(level, std::memory_order_relaxed); }
LogLevel Log::MinimumLevel() { return minimumLevel.load(std::memory_order_relaxed); }

Log::Sink Log::SetSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    FlushHeld(state);
    Sink previous = std::move(state.sink);
    state.sink = std::move(sink);
    return previous;
}

LogCapture::LogCapture() : previousLevel_(Log::MinimumLevel()) {
    Log::SetMinimumLevel(LogLevel::Debug);
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // What was held belongs to the sink's output, which the capture interrupts.
    FlushHeld(state);
    previous_ = state.capture;
    state.capture = this;
}

LogCapture::~LogCapture() {
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        // Hands collecting back to the enclosing capture, or to the normal output when there was
        // none.
        if (state.capture == this) state.capture = previous_;
    }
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
