/*
 * Checks how a command line becomes an Options record or a one-line error, and how the default
 * data directory is chosen. Most cases are table rows: a parameterized test feeds the row's words
 * through Parse to ParseOptions, then compares the whole record or looks for fragments of the
 * error. The help text is tested in both directions, as a list of names it must contain and as
 * input from which command lines are built for the parser. The directory rules run against a map
 * standing in for the environment. The final test changes the real process environment and puts it
 * back before checking its result.
 */
#include "app/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace app {

// Failures print the whole parsed record, so a wrong field is visible at once.
void PrintTo(const Options& o, std::ostream* os) {
    // Generic because the optional fields hold different types, numbers as well as text. An unset
    // field prints as "none", so a failure shows the difference between an unset seed and a seed
    // of 0.
    auto opt = [](const auto& v) {
        std::ostringstream s;
        if (v) {
            s << *v;
        } else {
            s << "none";
        }
        return s.str();
    };
    *os << "{headless=" << o.headless << " autopilot=" << static_cast<int>(o.autopilot)
        << " races=" << o.races << " maxSeconds=" << opt(o.maxSeconds) << " seed=" << opt(o.seed)
        << " dataDir=" << opt(o.dataDir) << " eventLog=" << opt(o.eventLog)
        << " screenshot=" << opt(o.screenshot) << " atFrame=" << o.atFrame << " size=" << o.width << "x"
        << o.height << " fullscreen=" << o.fullscreen << " help=" << o.help << " version=" << o.version
        << "}";
}

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Adds the program name in front, so callers list just the arguments. The pointers in argv borrow
// from args, which outlives the call.
ParseResult Parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"vellox"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    // The closing null pointer is part of the array but not of the count, as in main: {"--seed",
    // "1"} gives four entries and a count of 3.
    return ParseOptions(static_cast<int>(argv.size()) - 1, argv.data());
}

// Rebuilds the command line for failure messages: {"--seed", "1"} becomes "--seed 1". Nothing is
// quoted, so an argument containing a space looks like two.
std::string Join(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}

// Spells the defaults out as literals. The tables start from a default-constructed Options and
// would silently follow a changed default, while this test fails.
TEST(OptionsDefaults, NoArgumentsPlayInAWindowWithoutLimits) {
    const ParseResult result = Parse({});
    ASSERT_TRUE(result.Ok()) << result.error;
    const Options& o = result.options;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.autopilot, AutopilotMode::Off);
    EXPECT_EQ(o.races, 0);
    EXPECT_FALSE(o.maxSeconds.has_value());
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.dataDir.has_value());
    EXPECT_FALSE(o.eventLog.has_value());
    EXPECT_FALSE(o.screenshot.has_value());
    EXPECT_EQ(o.atFrame, 120);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
}

TEST(OptionsDefaults, MissingArgumentVectorIsAnEmptyCommandLine) {
    // Called directly because Parse puts a program name in front. With a count of 0 there is no
    // argv[0] either, so the parser must not touch the array at all.
    const ParseResult result = ParseOptions(0, nullptr);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.options, Options{});
}

// One accepted command line. The expectation names just the fields that differ from the defaults,
// and the remaining fields are still compared.
struct ValidCase {
    std::vector<std::string> args;
    std::function<void(Options&)> expect;  // applied to the defaults
};

class ValidCommandLine : public ::testing::TestWithParam<ValidCase> {};

// Builds the expected record from the defaults and compares it whole, so an option that also
// disturbs an unrelated field fails its row.
TEST_P(ValidCommandLine, ParsesToExpectedOptions) {
    const ValidCase& c = GetParam();
    Options expected;
    c.expect(expected);
    const ParseResult result = Parse(c.args);
    ASSERT_TRUE(result.Ok()) << Join(c.args) << ": " << result.error;
    EXPECT_EQ(result.options, expected) << Join(c.args);
}

// Seconds are compared exactly, without a tolerance. That works because 90.5, 0.25, 100 and 600
// have exact binary float values; a row with 0.1 would depend on how the text is rounded. The seed
// 4294967295 is the largest unsigned 32-bit value, and the table of refused lines holds the next
// number up.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidCommandLine,
    ::testing::Values(
        ValidCase{{"--headless"}, [](Options& o) { o.headless = true; }},
        // The autopilot stops after one race unless told otherwise, wherever --races stands.
        ValidCase{{"--autopilot"},
                  [](Options& o) {
                      o.autopilot = AutopilotMode::Racing;
                      o.races = 1;
                  }},
        ValidCase{{"--autopilot=careless"},
                  [](Options& o) {
                      o.autopilot = AutopilotMode::Careless;
                      o.races = 1;
                  }},
        ValidCase{{"--races", "3", "--autopilot"},
                  [](Options& o) {
                      o.autopilot = AutopilotMode::Racing;
                      // The count given before the autopilot option must survive it: the implied
                      // single race fills in for a missing count and does not overwrite the 3.
                      o.races = 3;
                  }},
        ValidCase{{"--autopilot", "--races=5"},
                  [](Options& o) {
                      o.autopilot = AutopilotMode::Racing;
                      o.races = 5;
                  }},
        ValidCase{{"--races", "2"}, [](Options& o) { o.races = 2; }},
        ValidCase{{"--max-seconds", "90.5"}, [](Options& o) { o.maxSeconds = 90.5f; }},
        ValidCase{{"--max-seconds=0.25"}, [](Options& o) { o.maxSeconds = 0.25f; }},
        ValidCase{{"--max-seconds", "1e2"}, [](Options& o) { o.maxSeconds = 100.0f; }},
        ValidCase{{"--seed", "0"}, [](Options& o) { o.seed = 0u; }},
        ValidCase{{"--seed=4294967295"}, [](Options& o) { o.seed = 4294967295u; }},
        ValidCase{{"--data-dir", "/data/progress"}, [](Options& o) { o.dataDir = "/data/progress"; }},
        ValidCase{{"--data-dir=relative/dir"}, [](Options& o) { o.dataDir = "relative/dir"; }},
        // Only the first '=' separates; an attached value may look like anything.
        ValidCase{{"--data-dir=a=b"}, [](Options& o) { o.dataDir = "a=b"; }},
        ValidCase{{"--data-dir=--odd"}, [](Options& o) { o.dataDir = "--odd"; }},
        ValidCase{{"--event-log", "events.jsonl"}, [](Options& o) { o.eventLog = "events.jsonl"; }},
        ValidCase{{"--event-log", "-"}, [](Options& o) { o.eventLog = "-"; }},
        ValidCase{{"--screenshot", "shot.png", "--at-frame", "30"},
                  [](Options& o) {
                      o.screenshot = "shot.png";
                      o.atFrame = 30;
                  }},
        ValidCase{{"--at-frame=0"}, [](Options& o) { o.atFrame = 0; }},
        ValidCase{{"--width", "640", "--height=480", "--fullscreen"},
                  [](Options& o) {
                      o.width = 640;
                      o.height = 480;
                      o.fullscreen = true;
                  }},
        ValidCase{{"--opponents", "0"}, [](Options& o) { o.opponents = 0; }},
        ValidCase{{"--opponents=99"}, [](Options& o) { o.opponents = 99; }},
        ValidCase{{"--help"}, [](Options& o) { o.help = true; }},
        ValidCase{{"--version"}, [](Options& o) { o.version = true; }},
        // A repeated option takes its last value.
        ValidCase{{"--seed", "1", "--seed", "2"}, [](Options& o) { o.seed = 2u; }},
        ValidCase{{"--autopilot=careless", "--autopilot"},
                  [](Options& o) {
                      // The bare form counts as a value of its own, so it replaces the careless
                      // mode given earlier. No count was given, which leaves the implied single
                      // race.
                      o.autopilot = AutopilotMode::Racing;
                      o.races = 1;
                  }},
        ValidCase{{"--headless", "--autopilot", "--races", "2", "--seed", "7", "--data-dir", "d",
                   "--event-log", "e.jsonl", "--max-seconds", "600"},
                  [](Options& o) {
                      o.headless = true;
                      o.autopilot = AutopilotMode::Racing;
                      o.races = 2;
                      o.seed = 7u;
                      o.dataDir = "d";
                      o.eventLog = "e.jsonl";
                      o.maxSeconds = 600.0f;
                  }}));

// One refused command line. Both texts are matched as fragments, so the rest of the message can be
// reworded without touching the table.
struct BadCase {
    std::vector<std::string> args;
    std::string named;   // the option or argument the message must quote
    std::string reason;  // what kind of mistake the message must say
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

// Stops at once if the line was accepted, since there would be no error to inspect.
TEST_P(BadCommandLine, IsRefusedWithOneLineNamingTheCulprit) {
    const BadCase& c = GetParam();
    const ParseResult result = Parse(c.args);
    ASSERT_FALSE(result.Ok()) << Join(c.args) << " was accepted";
    // The quotes pin where the name ends: for "--bogus=1" the message must contain '--bogus',
    // without the attached value.
    EXPECT_THAT(result.error, HasSubstr("'" + c.named + "'")) << Join(c.args);
    EXPECT_THAT(result.error, HasSubstr(c.reason)) << Join(c.args);
    // Rules out a trailing line break too, so the caller decides how the line ends.
    EXPECT_THAT(result.error, Not(HasSubstr("\n")));
}

// Several rows separate mistakes that look alike. 99999999999 consists of digits, so it is out of
// range and not malformed. "-1" is taken as the value of --races and fails its range, while
// "--headless" in the same position means the value is missing. The rows " 3", "nan" and "inf"
// matter because the C conversion functions would accept them: strtol skips leading blanks and
// strtof reads both words.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadCase{{"--bogus"}, "--bogus", "unknown option"},
        BadCase{{"--bogus=1"}, "--bogus", "unknown option"}, BadCase{{"-h"}, "-h", "unexpected argument"},
        BadCase{{"race"}, "race", "unexpected argument"}, BadCase{{"--"}, "--", "unexpected argument"},
        // The mode must be attached; a separate word is a stray argument.
        BadCase{{"--autopilot", "careless"}, "careless", "unexpected argument"},
        BadCase{{"--autopilot=fast"}, "--autopilot", "unknown mode"},
        BadCase{{"--autopilot="}, "--autopilot", "missing"},
        BadCase{{"--headless=yes"}, "--headless", "takes no value"},
        BadCase{{"--help=1"}, "--help", "takes no value"}, BadCase{{"--races"}, "--races", "needs a value"},
        BadCase{{"--races", "--headless"}, "--races", "needs a value"},
        BadCase{{"--races="}, "--races", "needs a value"},
        BadCase{{"--races", "abc"}, "--races", "not a whole number"},
        BadCase{{"--races", "1.5"}, "--races", "not a whole number"},
        BadCase{{"--races", " 3"}, "--races", "not a whole number"},
        BadCase{{"--races", "0"}, "--races", "out of range"},
        BadCase{{"--races", "-1"}, "--races", "out of range"},
        BadCase{{"--races", "99999999999"}, "--races", "out of range"},
        BadCase{{"--max-seconds", "0"}, "--max-seconds", "greater than 0"},
        BadCase{{"--max-seconds", "-2"}, "--max-seconds", "greater than 0"},
        BadCase{{"--max-seconds", "nan"}, "--max-seconds", "not a number"},
        BadCase{{"--max-seconds", "inf"}, "--max-seconds", "not a number"},
        BadCase{{"--max-seconds", "10s"}, "--max-seconds", "not a number"},
        BadCase{{"--max-seconds"}, "--max-seconds", "needs a value"},
        BadCase{{"--seed", "-1"}, "--seed", "out of range"},
        BadCase{{"--seed", "4294967296"}, "--seed", "out of range"},
        BadCase{{"--seed", "0x10"}, "--seed", "not a whole number"},
        BadCase{{"--data-dir"}, "--data-dir", "needs a value"},
        BadCase{{"--data-dir="}, "--data-dir", "needs a value"},
        BadCase{{"--event-log", "--headless"}, "--event-log", "needs a value"},
        BadCase{{"--screenshot"}, "--screenshot", "needs a value"},
        BadCase{{"--at-frame", "-1"}, "--at-frame", "out of range"},
        BadCase{{"--width", "0"}, "--width", "out of range"},
        BadCase{{"--height", "-5"}, "--height", "out of range"},
        BadCase{{"--width", "12.5"}, "--width", "not a whole number"},
        BadCase{{"--opponents", "100"}, "--opponents", "out of range (0 to 99)"},
        BadCase{{"--opponents", "-1"}, "--opponents", "out of range"},
        BadCase{{"--opponents", "six"}, "--opponents", "not a whole number"},
        BadCase{{"--opponents"}, "--opponents", "needs a value"},
        // The first mistake is the one reported, even after valid options.
        BadCase{{"--headless", "--bogus", "--races", "x"}, "--bogus", "unknown option"}));

TEST(OptionsHelp, NamesUsageOptionsAndExitStatuses) {
    const std::string help = HelpText();
    EXPECT_THAT(help, HasSubstr("Usage: vellox [options]"));
    for (const char* name : {"--headless", "--autopilot", "--autopilot=careless", "--races", "--max-seconds",
                             "--seed", "--data-dir", "--event-log", "--screenshot", "--at-frame", "--width",
                             "--height", "--fullscreen", "--opponents", "--help", "--version"}) {
        // The line break and two spaces tie the name to the start of a help line, and the blank
        // after it ends the name. Without that blank, the line for "--autopilot=careless" would
        // also satisfy the check for "--autopilot".
        EXPECT_THAT(help, HasSubstr(std::string("\n  ") + name + " ")) << name << " is not described";
    }
    EXPECT_THAT(help, HasSubstr("0 on success, 2 on a usage error, 1 when the game could not boot"));
}

TEST(OptionsSafeArea, IsReadAsARectangleAndABadOneIsAUsageError) {
    const ParseResult good = Parse({"--safe-area", "0,80,1080,1760"});
    ASSERT_TRUE(good.Ok()) << good.error;
    // Must stop the test here, because the next check dereferences the optional.
    ASSERT_TRUE(good.options.safeArea.has_value());
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(*good.options.safeArea, (engine::ScreenRect{0, 80, 1080, 1760}));
    // Covers too few parts, parts that are not numbers, a negative third number and an empty
    // argument.
    for (const char* bad : {"1,2", "a,b,c,d", "0,0,-5,10", ""}) {
        const ParseResult result = Parse({"--safe-area", bad});
        EXPECT_FALSE(result.Ok()) << bad;
        EXPECT_THAT(result.error, HasSubstr("--safe-area")) << bad;
    }
}

TEST(OptionsSafeArea, ANumberThatDoesNotFitIn32BitsIsAUsageErrorAndOffTheScreenIsNot) {
    // 2147483648 is one more than the largest signed 32-bit value. 1e10 must be refused for its
    // size as well, so the exponent form has to be read as a number and not rejected as malformed
    // text.
    for (const char* bad : {"0,0,2147483648,10", "2147483648,0,1,1", "0,0,10,99999999999", "0,0,1e10,10"}) {
        const ParseResult result = Parse({"--safe-area", bad});
        EXPECT_FALSE(result.Ok()) << bad;
        EXPECT_THAT(result.error, HasSubstr("option '--safe-area'")) << bad;
        EXPECT_THAT(result.error, HasSubstr("does not fit in 32 bits")) << bad;
    }
    // The screen fits these to itself when they are used.
    for (const char* good : {"0,0,2147483647,10", "99999,0,1,1", "1270,0,10,10", "1200,0,80,720"}) {
        // 2147483647 just fits in 32 bits, and 99999 lies far beyond the default width of 1280.
        // Both pass, because parsing does not compare the rectangle with the window.
        const ParseResult result = Parse({"--safe-area", good});
        EXPECT_TRUE(result.Ok()) << good << ": " << result.error;
    }
}

// Every option the help describes must be one the parser accepts, so the two cannot drift apart.
TEST(OptionsHelp, EveryDescribedOptionIsAccepted) {
    std::istringstream lines(HelpText());
    std::string line;
    // Guards against an empty run: if the help layout changed and no line matched the prefix, the
    // loop would check nothing and still pass.
    int described = 0;
    while (std::getline(lines, line)) {
        // Takes only lines that introduce an option, leaving out the usage line and other text.
        if (!line.starts_with("  --")) continue;
        std::istringstream words(line);
        std::string name, next;
        // If the line holds nothing but the name, next stays empty, which is why it is tested
        // before its first character is read.
        words >> name >> next;
        std::vector<std::string> args{name};
        // An upper-case word after the name is its value's placeholder.
        if (!next.empty() && std::isupper(static_cast<unsigned char>(next[0]))) {
            // A comma in the placeholder marks the rectangle, which needs four numbers. Every
            // other option with a value must accept "1". A description that begins with a capital
            // right after the name would be mistaken for a placeholder, and the extra "1" would
            // then be refused as a stray argument.
            args.push_back(next.find(',') != std::string::npos ? "0,0,10,10" : "1");
        }
        const ParseResult result = Parse(args);
        EXPECT_TRUE(result.Ok()) << line << ": " << result.error;
        ++described;
    }
    EXPECT_GE(described, 15);
}

// A key absent from the map is an unset variable; a key with an empty string is one that is set
// but empty.
struct DataDirCase {
    std::map<std::string, std::string> environment;
    std::filesystem::path expected;
};

class DataDirLookup : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirLookup, FollowsTheEnvironment) {
    const DataDirCase& c = GetParam();
    // Keeps unset and empty apart by returning nullopt for the first and "" for the second. The
    // name is copied into a string because this map's find does not take a string_view.
    const auto lookup = [&](std::string_view name) -> std::optional<std::string> {
        auto it = c.environment.find(std::string(name));
        if (it == c.environment.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(DefaultDataDir(lookup), c.expected);
}

// Rows follow the order of fallback: XDG_DATA_HOME, then HOME with .local/share, then a folder
// under the current directory. With "rel/data" and HOME at "/home/ann", the first is passed over
// and the result is "/home/ann/.local/share/vellox".
INSTANTIATE_TEST_SUITE_P(
    Table, DataDirLookup,
    ::testing::Values(
        DataDirCase{{{"XDG_DATA_HOME", "/data/home"}, {"HOME", "/home/ann"}}, "/data/home/vellox"},
        DataDirCase{{{"HOME", "/home/ann"}}, "/home/ann/.local/share/vellox"},
        // An empty or relative base directory counts as unset.
        DataDirCase{{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/vellox"},
        DataDirCase{{{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/vellox"},
        DataDirCase{{{"HOME", ""}}, "./vellox-data"}, DataDirCase{{}, "./vellox-data"}));

// The lookup without arguments reads the real process environment.
TEST(DataDirProcessEnvironment, ReadsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv runs, since changing the variable may invalidate the pointer from
    // getenv.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ASSERT_EQ(setenv("XDG_DATA_HOME", "/srv/games-data", 1), 0);
    // Kept in a local so that the environment is restored before the check, whatever its outcome.
    const std::filesystem::path found = DefaultDataDir();
    if (saved) {
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        // A variable that was unset must be removed again, as an empty one would be a different
        // state for later code in this process.
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(found, std::filesystem::path("/srv/games-data/vellox"));
}

}  // namespace
}  // namespace app
