/*
 * Parses the command line from a table and holds the texts and paths that go with it. ParseOptions
 * walks argv, finds each name in kOptions, settles its value by the entry's arity and passes that
 * to the entry's apply function, which writes into Options or returns an error text. The first
 * error ends the parse through Fail. Defaults that depend on several options wait until the loop
 * is over. DefaultDataDir stands apart from the parse and works out a storage folder from the
 * environment.
 */
#include "app/options.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "engine/core/errors.h"
#include "engine/ui/safe_area.h"
#include "game/race/race_field.h"

#ifndef VELLOX_VERSION
// Used when the build defines no version. A definition from the build has to be a string too,
// since VersionText appends it to one.
#define VELLOX_VERSION "unknown"
#endif

namespace app {

namespace {

// Decides where a value may come from: None refuses "=value", Optional takes only an attached one,
// and Required also takes the next argument.
enum class Arity { None, Required, Optional };

// Applies one option to `options`; returns what is wrong with the value, or an empty string.
using Apply = std::string (*)(Options& options, std::string_view value);

// The name includes its leading dashes, as it is compared with the argument as typed. Because
// apply is a plain function pointer, the lambdas in the table can't capture anything; all they
// know comes in through their two parameters.
struct OptionEntry {
    std::string_view name;
    Arity arity;
    Apply apply;
};

// Parsed as 64 bits first, so that "-1" for an unsigned option reads as out of range, not as garbage.
template <class Int>
std::string ParseInteger(std::string_view text, Int min, Int max, Int& out) {
    // The 64-bit value holds both bounds of the int32_t and uint32_t options. from_chars takes a
    // leading minus but no plus sign or leading space, so "+5" is refused as not a whole number.
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that doesn't fit: "12x" yields 12 with the end at
    // "x", and only this check refuses it. A number too long for 64 bits still counts as whole, so
    // it gets the range message.
    const bool whole = end == text.data() + text.size();
    if (ec == std::errc::invalid_argument || !whole) return fmt::format("'{}' is not a whole number", text);
    if (ec == std::errc::result_out_of_range || value < static_cast<int64_t>(min) ||
        value > static_cast<int64_t>(max)) {
        // A signed option bounded above only by its type has no limit worth naming: "--races 0"
        // reads "at least 1", while "--seed -1" shows both ends.
        if (std::is_signed_v<Int> && max == std::numeric_limits<Int>::max()) {
            return fmt::format("'{}' is out of range (at least {})", text, min);
        }
        return fmt::format("'{}' is out of range ({} to {})", text, min, max);
    }
    // Reached only with a value inside the bounds, so the cast loses nothing and a refused value
    // leaves the target as it was.
    out = static_cast<Int>(value);
    return {};
}

// Zero is refused, so the "no limit" meaning of races == 0 comes only from leaving the option out.
std::string ParsePositive(std::string_view text, int32_t& out) {
    return ParseInteger<int32_t>(text, 1, std::numeric_limits<int32_t>::max(), out);
}

// Always succeeds and doesn't look at the disk; the string result is there to fit what an apply
// function returns. ParseOptions has already refused an empty value.
std::string ParsePath(std::string_view text, std::optional<std::filesystem::path>& out) {
    out = std::filesystem::path(text);
    return {};
}

// The length has to follow the number of entries: too small doesn't compile, and too large leaves
// an entry with an empty name and a null apply.
constexpr std::array<OptionEntry, 19> kOptions{{
    {"--headless", Arity::None,
     [](Options& o, std::string_view) {
         o.headless = true;
         return std::string();
     }},
    {"--autopilot", Arity::Optional,
     [](Options& o, std::string_view mode) {
         // Empty can only mean a bare "--autopilot" here, because ParseOptions refuses
         // "--autopilot=" before calling this.
         if (mode.empty()) {
             o.autopilot = AutopilotMode::Racing;
         } else if (mode == "careless") {
             o.autopilot = AutopilotMode::Careless;
         } else {
             return fmt::format("unknown mode '{}' (the only mode is 'careless')", mode);
         }
         return std::string();
     }},
    {"--races", Arity::Required, [](Options& o, std::string_view v) { return ParsePositive(v, o.races); }},
    {"--max-seconds", Arity::Required,
     [](Options& o, std::string_view text) {
         float value = 0.0f;
         auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
         // from_chars also reads "inf" and "nan", hence the isfinite test; it also keeps NaN away
         // from the comparison below, which would let it through. Exponents work: "1e3" is 1000
         // seconds, while "1e99" overflows a float and is refused.
         if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
             return fmt::format("'{}' is not a number of seconds", text);
         }
         if (value <= 0.0f) return fmt::format("'{}' must be greater than 0", text);
         o.maxSeconds = value;
         return std::string();
     }},
    {"--seed", Arity::Required,
     [](Options& o, std::string_view text) {
         // Parsed into a local so that the optional is filled only on success. "--seed 0"
         // therefore stays distinct from no seed at all.
         uint32_t value = 0;
         std::string error = ParseInteger<uint32_t>(text, 0, std::numeric_limits<uint32_t>::max(), value);
         if (error.empty()) o.seed = value;
         return error;
     }},
    {"--data-dir", Arity::Required, [](Options& o, std::string_view v) { return ParsePath(v, o.dataDir); }},
    {"--event-log", Arity::Required, [](Options& o, std::string_view v) { return ParsePath(v, o.eventLog); }},
    {"--screenshot", Arity::Required,
     [](Options& o, std::string_view v) { return ParsePath(v, o.screenshot); }},
    {"--at-frame", Arity::Required,
     [](Options& o, std::string_view v) {
         // Zero is a valid frame, unlike the counts and sizes that go through ParsePositive.
         return ParseInteger<int32_t>(v, 0, std::numeric_limits<int32_t>::max(), o.atFrame);
     }},
    {"--width", Arity::Required, [](Options& o, std::string_view v) { return ParsePositive(v, o.width); }},
    {"--height", Arity::Required, [](Options& o, std::string_view v) { return ParsePositive(v, o.height); }},
    {"--safe-area", Arity::Required,
     [](Options& o, std::string_view text) {
         // ParseSafeArea reports bad text by throwing, while the table expects a returned string.
         // Only ArgumentError is translated; another exception type would leave ParseOptions.
         try {
             o.safeArea = engine::ParseSafeArea(text);
         } catch (const engine::ArgumentError& e) {
             return std::string(e.what());
         }
         return std::string();
     }},
    {"--fullscreen", Arity::None,
     [](Options& o, std::string_view) {
         o.fullscreen = true;
         return std::string();
     }},
    {"--frame-stats", Arity::None,
     [](Options& o, std::string_view) {
         o.frameStats = true;
         return std::string();
     }},
    {"--debug-overlay", Arity::None,
     [](Options& o, std::string_view) {
         o.debugOverlay = true;
         return std::string();
     }},
    {"--scene", Arity::Required,
     [](Options& o, std::string_view name) {
         // Any non-empty name is accepted, "list" included; the parser doesn't check that such a
         // scene exists.
         o.scene = std::string(name);
         return std::string();
     }},
    {"--opponents", Arity::Required,
     [](Options& o, std::string_view text) {
         // The local keeps o.opponents unset on failure. Zero is a real choice, a race without
         // opponents, and differs from unset, which leaves the level's own field.
         int32_t value = 0;
         std::string error = ParseInteger<int32_t>(text, 0, RaceField::kMaxOpponents, value);
         if (error.empty()) o.opponents = value;
         return error;
     }},
    {"--help", Arity::None,
     [](Options& o, std::string_view) {
         o.help = true;
         return std::string();
     }},
    {"--version", Arity::None,
     [](Options& o, std::string_view) {
         o.version = true;
         return std::string();
     }},
}};

// Matches the whole name, case included, so abbreviations such as "--head" are unknown. The
// pointer refers to the constant table and stays valid.
const OptionEntry* FindOption(std::string_view name) {
    for (const OptionEntry& entry : kOptions) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// Starts from a fresh result, so options read before the error don't reach the caller. The text
// must not be empty, or Ok() would report success.
ParseResult Fail(std::string error) {
    ParseResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult result;
    Options& options = result.options;
    bool racesGiven = false;
    // A null argv gives the plain defaults and no error.
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        // Single-dash and bare words are refused, and "--" doesn't end the options: "-h" gives
        // "unexpected argument '-h'".
        if (!arg.starts_with("--") || arg == "--") return Fail(fmt::format("unexpected argument '{}'", arg));

        // Splits at the first '=' only, so "--data-dir=/tmp/a=b" keeps "/tmp/a=b" as its value.
        // Without '=', find returns npos and substr takes the whole argument as the name.
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const OptionEntry* entry = FindOption(name);
        if (entry == nullptr) return Fail(fmt::format("unknown option '{}'", name));

        std::string_view value;
        // Tells "--autopilot=" from "--autopilot"; the value is empty in both.
        const bool inlineValue = equals != std::string_view::npos;
        if (inlineValue) value = arg.substr(equals + 1);
        switch (entry->arity) {
            case Arity::None:
                if (inlineValue) return Fail(fmt::format("option '{}' takes no value", name));
                break;
            case Arity::Optional:
                // The value must be attached: "--autopilot careless" would be a stray argument.
                if (inlineValue && value.empty()) {
                    return Fail(fmt::format("option '{}': the mode after '=' is missing", name));
                }
                break;
            case Arity::Required:
                // A following option is never taken as a value: "--data-dir --headless" is a slip.
                if (!inlineValue && i + 1 < argc && argv[i + 1] != nullptr &&
                    !std::string_view(argv[i + 1]).starts_with("--")) {
                    // Advancing i consumes the value, so the loop doesn't read it again as an
                    // argument.
                    value = argv[++i];
                }
                // Covers a missing last argument, a following option and an empty value such as
                // "--seed=".
                if (value.empty()) return Fail(fmt::format("option '{}' needs a value", name));
                break;
        }
        std::string error = entry->apply(options, value);
        if (!error.empty()) return Fail(fmt::format("option '{}': {}", name, error));
        if (name == "--races") racesGiven = true;
        // Options alone can't show this: "--width 1280" stores the same number as the default.
        if (name == "--width") result.widthGiven = true;
        if (name == "--height") result.heightGiven = true;
    }
    // Done after the loop so that order doesn't matter: "--races 3 --autopilot" and "--autopilot
    // --races 3" both keep 3.
    if (options.autopilot != AutopilotMode::Off && !racesGiven) options.races = 1;
    return result;
}

// Printed exactly as written, line breaks and columns included. Nothing ties this text to
// kOptions, so a new or changed option has to be edited in both.
std::string HelpText() {
    return R"(Usage: vellox [options]

With no option the game plays in a window.

Options:
  --headless           no window and no audio device; virtual clock
  --autopilot          a built-in driver plays through the real input path: holds the
                       pointer, steers with the floating joystick, double-taps for NOS,
                       presses the result and map buttons
  --autopilot=careless the same driver, playing like a careless player
  --races N            stop after N finished races (default 1 with --autopilot)
  --max-seconds S      stop after S seconds of game time
  --seed N             seed every random draw: identical runs for identical seeds
  --data-dir DIR       where progress is stored (default $XDG_DATA_HOME/vellox)
  --event-log FILE     one JSON line per raised game event:
                       {"frame":N,"time":T,"event":"LevelStart","args":{"kind":"IntArgs","value":0}}
                       (never the preference store or its side files)
  --screenshot FILE    write a PNG of frame --at-frame N (default 120), then quit;
                       works without a display, and with --headless on the virtual clock
  --at-frame N         the frame --screenshot captures (default 120)
  --width W            window width in pixels (default: portrait 9:16, 85% of the
                       display's usable height; 540x960 when that is unknown)
  --height H           window height in pixels (one side alone keeps 9:16)
  --fullscreen         fill the screen instead of opening a window
  --frame-stats        print frame-time statistics at exit
  --safe-area X,Y,W,H  keep the interface inside this part of the screen (pixels, origin
                       bottom-left, each at most 2147483647), as a phone's notch would;
                       what lies off the screen is cut away
  --debug-overlay      start with the developers' overlay shown (F3 or a three-finger
                       tap shows and hides it): frame rate, speed, NOS, place, progress,
                       balancing stage, a switch for the physics bounds
  --scene NAME         start straight in a scene: a level ("Level03"), the chapter map
                       ("ChapterMapScene"), the toolkit or the proving ground
                       ("proving-ground"); "--scene list" prints the names
  --opponents N        race N opponents (0 to 99) in every level instead of the level's
                       own six; those beyond six start on a grid ahead of the level's
  --help               show this help and exit
  --version            show the version and exit

Options that take a value accept "--option value" and "--option=value".
With --headless each finished race prints one line: level, place, race time,
level counter after the race.

Exit status: 0 on success, 2 on a usage error, 1 when the game could not boot
or a headless run could not go on (the error says why), or the event log could
not be written.
)";
}

std::string VersionText() { return std::string("vellox ") + VELLOX_VERSION; }

std::filesystem::path DefaultDataDir(const EnvironmentLookup& environment) {
    // An empty or relative XDG_DATA_HOME is to be ignored, as if it were not set.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty()) {
        std::filesystem::path base(*xdg);
        // A relative base falls through to HOME: with XDG_DATA_HOME "data" and HOME "/home/u" the
        // result is "/home/u/.local/share/vellox".
        if (base.is_absolute()) return base / "vellox";
    }
    if (auto home = environment("HOME"); home && !home->empty()) {
        return std::filesystem::path(*home) / ".local" / "share" / "vellox";
    }
    // Last resort, relative to the directory the game is started from.
    return std::filesystem::path(".") / "vellox-data";
}

std::filesystem::path DefaultDataDir() {
    return DefaultDataDir([](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view doesn't promise, hence the copy.
        // The result is copied too, since a later change to the environment may invalidate the
        // pointer.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
}

}  // namespace app
