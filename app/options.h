#pragma once
// The command line of the game. Parsing is pure (no output, no exit) so that every accepted and refused
// command line can be checked in tests; the caller prints the error and picks the exit status.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/screen.h"

namespace app {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitBootFailure = 1;
inline constexpr int kExitUsageError = 2;

enum class AutopilotMode { Off, Racing, Careless };

struct Options {
    bool headless = false;
    AutopilotMode autopilot = AutopilotMode::Off;
    // Finished races after which the run stops; 0 = no limit. The parser makes it 1 when the
    // autopilot drives and no --races was given.
    int32_t races = 0;
    // Game time after which the run stops.
    std::optional<float> maxSeconds;
    std::optional<uint32_t> seed;
    // Empty: the caller uses DefaultDataDir().
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> eventLog;
    std::optional<std::filesystem::path> screenshot;
    int32_t atFrame = 120;
    // The window's size when --width/--height are given (see ParseResult::widthGiven); otherwise the
    // window is portrait 9:16, sized to the display.
    int32_t width = 1280;
    int32_t height = 720;
    bool fullscreen = false;
    bool frameStats = false;
    bool debugOverlay = false;
    // The part of the screen the interface keeps to (x,y,w,h in pixels, origin bottom-left), as a phone's
    // notch would leave it; the whole screen when not given.
    std::optional<engine::ScreenRect> safeArea;
    // A scene to start straight in (a level, the map, the toolkit), or "list" to print the names.
    std::optional<std::string> scene;
    // The number of opponents in every race of the run (0..99); the level's own field when not given.
    std::optional<int32_t> opponents;
    bool help = false;
    bool version = false;

    friend bool operator==(const Options&, const Options&) = default;
};

struct [[nodiscard]] ParseResult {
    // Meaningful only when Ok().
    Options options;
    // One line naming the offending option or argument; empty on success.
    std::string error;
    // Whether --width and --height were given; a side not given follows the portrait default.
    bool widthGiven = false;
    bool heightGiven = false;

    bool Ok() const { return error.empty(); }
};

// argv[0] is the program name and is skipped. Both "--opt value" and "--opt=value" are accepted; a
// repeated option takes its last value.
ParseResult ParseOptions(int argc, const char* const* argv);

std::string HelpText();
// "vellox <version>".
std::string VersionText();

// Reads one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// $XDG_DATA_HOME/vellox, else $HOME/.local/share/vellox, else ./vellox-data.
std::filesystem::path DefaultDataDir(const EnvironmentLookup& environment);
// The same, from the process environment.
std::filesystem::path DefaultDataDir();

}  // namespace app
