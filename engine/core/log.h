#pragma once
// The engine log: levelled lines to a sink (stderr by default). Tests capture lines with LogCapture.
//
// A line that comes again and again (a fault in a loop) is written once: its repeats are counted, not
// written, and when a different line comes, or at Flush (also at SetSink and at exit), one more line
// "<text> (repeated 1,000 times)" says how often it came in all. Identical means the same level and the
// same text, one right after the other. Counting a repeat allocates nothing.
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);

    template <class... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        if (Enabled(LogLevel::Debug)) Format(LogLevel::Debug, f, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        if (Enabled(LogLevel::Info)) Format(LogLevel::Info, f, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        if (Enabled(LogLevel::Warning)) Format(LogLevel::Warning, f, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Format(LogLevel::Error, f, std::forward<Args>(args)...);
    }

    static bool Enabled(LogLevel level);
    // Lines below this level are dropped (default Info).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // Replaces the sink; returns the previous one. An empty sink restores stderr. The count of a line
    // still repeating goes to the previous sink first.
    static Sink SetSink(Sink sink);
    static const char* LevelName(LogLevel level);

    // Writes the count of the line repeating now, if it came more than once, and starts afresh: the next
    // line is written whatever it is.
    static void Flush();
    // Error lines written since the program started, repeats included (a captured line counts too).
    static uint64_t ErrorCount();
    // The text of the latest error line; empty before the first.
    static std::string LastError();

private:
    // Lines up to this long are formatted without touching the heap.
    static constexpr size_t kInlineLine = 500;

    template <class... Args>
    static void Format(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
        fmt::basic_memory_buffer<char, kInlineLine> line;
        fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
        Write(level, std::string_view(line.data(), line.size()));
    }
};

// 1234567 as "1,234,567": groups of three digits separated by commas, whatever the locale.
std::string FormatCount(uint64_t count);

// Collects every line written while it lives, as written (repeats are not folded), and forwards nothing
// to the sink; for tests. The innermost of nested captures collects.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some line of at least `level` contains `text`.
    bool Contains(std::string_view text, LogLevel level = LogLevel::Debug) const;
    size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;

    std::vector<LogLine> lines_;
    LogCapture* previous_;
    LogLevel previousLevel_;
};

}  // namespace engine
