/*
 * Checks which JSON values each C++ field type accepts and the exact text of the error when a
 * value is refused. Most tests write one asset file into a temporary folder, load it through a
 * database and compare the resulting members or the thrown message; others hand a JSON value
 * straight to ReadRecord. The error cases are tables of a field snippet and its message, all run
 * by one parameterized body. Near the end a new field type is specialized, to show that the
 * container readers pick it up with no change of their own.
 */
#include "engine/assets/asset_fields.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets_test_support.h"

namespace engine {
namespace {

using assets_test::ErrorOf;
using assets_test::Everything;
using assets_test::Lane;
using assets_test::LoadType;
using assets_test::Slot;
using assets_test::TempAssets;

class AssetFieldsTest : public testing::Test {
protected:
    // Wraps the snippet in an object that names the class. Doubled braces are fmt's escape for
    // single ones, and the comma is added only when there is something after it: an empty snippet
    // gives {"$type": "Everything"}, where a trailing comma would be a syntax error.
    Everything& LoadEverything(std::string_view fields) {
        assets.Write("e",
                     fmt::format(R"({{"$type": "Everything"{}{}}})", fields.empty() ? "" : ", ", fields));
        return database.Load<Everything>("e");
    }

    // Has to stay above the database: members are initialized in order of declaration, so root()
    // is ready when the database is constructed, and they are destroyed in reverse, so the folder
    // outlives the database.
    TempAssets assets;
    AssetDatabase database{assets.root()};
};

// A quaternion and its negation describe the same rotation, so a dot product of -1 is as good a
// match as 1. Taking the absolute value accepts both.
void ExpectNear(Quat a, Quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-6f) << "rotations differ"; }

TEST_F(AssetFieldsTest, ReadsEveryBuiltInFieldType) {
    // Several numbers sit on the edge of their type: coins is the largest uint32 and score the
    // smallest int64, so a detour through a narrower type or a double would show.
    Everything& e = LoadEverything(R"(
        "enabled": false, "lives": -40, "coins": 4294967295, "score": -9223372036854775808,
        "speed": 3.5, "percent": 0.125, "title": "Neon Bay",
        "load": "Additive", "lane": "Left", "slot": 2,
        "size": [3, 4], "position": [-1, 0.5, 2e3], "plane": [1, 2, 3, 4], "rotation": [10, 90, -30],
        "tint": "#FF000080",
        "panels": [{"title": "first"}, {"title": "second", "delay": 2, "counts": [1, 2]}],
        "range": [-1, 1.5], "limit": 12, "label": null,
        "prices": {"gold": 10, "two words": 3}, "grid": [[1, 2], [], [3]], "flags": [true, false])");

    EXPECT_FALSE(e.enabled);
    EXPECT_EQ(e.lives, -40);
    EXPECT_EQ(e.coins, 4294967295u);
    EXPECT_EQ(e.score, std::numeric_limits<int64_t>::min());
    // 3.5 and the 0.125 below have exact binary forms, which is why plain equality works without a
    // tolerance.
    EXPECT_EQ(e.speed, 3.5f);
    EXPECT_EQ(e.percent, 0.125);
    EXPECT_EQ(e.title, "Neon Bay");
    EXPECT_EQ(e.load, LoadType::Additive);
    EXPECT_EQ(e.lane, Lane::Left);
    // Slot has no EnumNames, so the file gives its integer value, and 2 is the third enumerator.
    EXPECT_EQ(e.slot, Slot::C);
    EXPECT_EQ(e.size, Vec2(3, 4));
    EXPECT_EQ(e.position, Vec3(-1, 0.5f, 2000));
    EXPECT_EQ(e.plane, Vec4(1, 2, 3, 4));
    ExpectNear(e.rotation, Quaternion::Euler(10, 90, -30));
    // The last two hex digits are alpha: 80 is 128, so alpha is 128 / 255, about 0.502, while FF
    // gives exactly 1.
    EXPECT_EQ(e.tint, (Color{1.0f, 0.0f, 0.0f, 128 / 255.0f}));
    ASSERT_EQ(e.panels.size(), 2u);
    EXPECT_EQ(e.panels[0].title, "first");
    EXPECT_EQ(e.panels[0].delay, 0.5f) << "an absent field of a record keeps its default";
    EXPECT_EQ(e.panels[1].delay, 2.0f);
    EXPECT_EQ(e.panels[1].counts, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(e.range, (std::array<float, 2>{-1.0f, 1.5f}));
    EXPECT_EQ(e.limit, 12);
    EXPECT_EQ(e.label, std::nullopt) << "null clears an optional that had a default";
    EXPECT_EQ(e.prices, (std::map<std::string, int32_t>{{"gold", 10}, {"two words", 3}}))
        << "a map from the file replaces the default map";
    EXPECT_EQ(e.grid, (std::vector<std::vector<int32_t>>{{1, 2}, {}, {3}}));
    EXPECT_EQ(e.flags, (std::vector<bool>{true, false}));
}

TEST_F(AssetFieldsTest, AbsentFieldsKeepTheClassDefaults) {
    // With no fields in the file, every value compared below has to come from the member
    // initializers. The second object is built directly and never passes through the reader, so it
    // shows what those are.
    Everything& e = LoadEverything("");
    Everything defaults;
    EXPECT_EQ(e.enabled, defaults.enabled);
    EXPECT_EQ(e.lives, defaults.lives);
    EXPECT_EQ(e.coins, defaults.coins);
    EXPECT_EQ(e.speed, defaults.speed);
    EXPECT_EQ(e.title, defaults.title);
    EXPECT_EQ(e.load, defaults.load);
    EXPECT_EQ(e.position, defaults.position);
    EXPECT_EQ(e.tint, defaults.tint);
    EXPECT_EQ(e.label, defaults.label);
    EXPECT_EQ(e.prices, defaults.prices);
    EXPECT_EQ(e.range, defaults.range);
}

TEST_F(AssetFieldsTest, AcceptsWholeNumbersWrittenAsFloatsAndColoursAsChannelArrays) {
    // 3.0 and 1e3 are stored as floating-point numbers by the parser, but they have no fractional
    // part and so fit an integer field. NumberRanges below has the counterpart, 2.5, which is
    // refused.
    Everything& e =
        LoadEverything(R"("lives": 3.0, "coins": 1e3, "tint": [0.5, 0.25, 0], "plane": [0, 0, 0, -0])");
    EXPECT_EQ(e.lives, 3);
    EXPECT_EQ(e.coins, 1000u);
    EXPECT_EQ(e.tint, (Color{0.5f, 0.25f, 0.0f, 1.0f})) << "three channels are opaque";
}

TEST_F(AssetFieldsTest, JsonBuiltInCodeReadsLikeParsedText) {
    // Code stores small non-negative integers as signed, where parsed text has them unsigned.
    struct Counter {
        // A record read by ReadRecord needs no asset base class, only a Describe that binds keys
        // to members.
        uint32_t count = 0;
        uint8_t small = 0;
        void Describe(AssetFields& f) {
            f.Field("count", count);
            f.Field("small", small);
        }
    };
    // Both values are stored as signed integers here, the 255 too because the literal is an int. A
    // reader that took only unsigned storage for unsigned fields would refuse them.
    auto counter =
        database.ReadRecord<Counter>(nlohmann::json{{"count", int64_t{5}}, {"small", 255}}, "code");
    EXPECT_EQ(counter->count, 5u);
    EXPECT_EQ(counter->small, 255);
    // 256 is one past the largest uint8. The source name passed to ReadRecord takes the place of
    // the file name at the start of the message.
    EXPECT_EQ(ErrorOf<ArgumentError>([&] {
                  database.ReadRecord<Counter>(nlohmann::json{{"small", int64_t{256}}}, "code");
              }),
              "code: $.small: 256 is out of range for uint8 (0 to 255)");
    // The sign has to be checked before the value is converted: -5 cast to uint32 would turn into
    // 4294967291 and pass as being in range.
    EXPECT_EQ(ErrorOf<ArgumentError>([&] {
                  database.ReadRecord<Counter>(nlohmann::json{{"count", int64_t{-5}}}, "code");
              }),
              "code: $.count: -5 is out of range for uint32 (0 to 4294967295)");
}

struct FieldErrorCase {
    const char* fields;
    const char* error;  // after "assets/e.json: "
};

// Joins the fixture with the parameter interface, so that one test body can use both
// LoadEverything and GetParam.
class AssetFieldErrorTest : public AssetFieldsTest, public testing::WithParamInterface<FieldErrorCase> {};

TEST_P(AssetFieldErrorTest, IsOneLineNamingTheFileAndPath) {
    // ErrorOf gives other text when nothing or another kind of error is thrown, so those outcomes
    // fail the comparison below instead of going unnoticed.
    std::string error = ErrorOf<ArgumentError>([&] { LoadEverything(GetParam().fields); });
    EXPECT_EQ(error, std::string("assets/e.json: ") + GetParam().error);
    // Guards the tables as well: an expected message that itself held a line break would pass the
    // comparison above but fail here.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Null is refused for a plain string, although an optional string takes it. An optional reports
// what its inner type expects, so 'limit' asks for an integer.
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, AssetFieldErrorTest,
    testing::Values(FieldErrorCase{R"("enabled": 1)", "$.enabled: expected a boolean, got a number"},
                    FieldErrorCase{R"("lives": "3")", "$.lives: expected an integer, got a string"},
                    FieldErrorCase{R"("speed": "fast")", "$.speed: expected a number, got a string"},
                    FieldErrorCase{R"("title": null)", "$.title: expected a string, got null"},
                    FieldErrorCase{R"("limit": "none")", "$.limit: expected an integer, got a string"},
                    FieldErrorCase{R"("panels": {"title": "a"})",
                                   "$.panels: expected an array, got an object"},
                    FieldErrorCase{R"("prices": [1])", "$.prices: expected an object, got an array"},
                    FieldErrorCase{R"("position": "0 0 0")",
                                   "$.position: expected an array of 3 numbers, got a string"}));

// Paths are built from outside in: a dot before a plain key, an index in brackets, and a quoted
// key in brackets when it holds a space. A missing or unknown key is reported against the object
// that should or does hold it, so the path stops at $.panels[0], while a bad value is reported at
// the value itself.
INSTANTIATE_TEST_SUITE_P(
    NestedPaths, AssetFieldErrorTest,
    testing::Values(
        FieldErrorCase{R"("panels": [{"title": "a"}, {"title": "b"}, {"title": "c", "delay": "soon"}])",
                       "$.panels[2].delay: expected a number, got a string"},
        FieldErrorCase{R"("panels": [{"delay": 1}])", "$.panels[0]: missing required field 'title'"},
        FieldErrorCase{R"("panels": [{"title": "a", "counts": [1, true]}])",
                       "$.panels[0].counts[1]: expected an integer, got a boolean"},
        FieldErrorCase{R"("panels": [{"title": "a", "dealy": 1}])", "$.panels[0]: unknown key 'dealy'"},
        FieldErrorCase{R"("panels": [3])", "$.panels[0]: expected an object, got a number"},
        FieldErrorCase{R"("grid": [[1], [2, 3.5]])", "$.grid[1][1]: expected an integer, got 3.5"},
        FieldErrorCase{R"("prices": {"gold": 1, "two words": "x"})",
                       R"($.prices["two words"]: expected an integer, got a string)"},
        FieldErrorCase{R"("position": [1, "2", 3])", "$.position[1]: expected a number, got a string"}));

// Unknown keys are gathered into one message rather than stopping at the first. They come out in
// alphabetical order, not in that of the file, and the valid 'lives' is left out.
INSTANTIATE_TEST_SUITE_P(UnknownKeys, AssetFieldErrorTest,
                         testing::Values(FieldErrorCase{R"("speeed": 1)", "$: unknown key 'speeed'"},
                                         FieldErrorCase{R"("speeed": 1, "lifes": 2, "lives": 2)",
                                                        "$: unknown keys 'lifes', 'speeed'"}));

// Most integers here lie just one past a limit. 3e9 is whole, so it fails on range and not as a
// fraction, and is printed with .0 because it is stored as a double. 9223372036854775808 still
// fits an unsigned 64-bit number, so it must be compared before any cast to int64. 1e39 fits a
// double but not a float, whose largest value is about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    NumberRanges, AssetFieldErrorTest,
    testing::Values(
        FieldErrorCase{R"("lives": 2.5)", "$.lives: expected an integer, got 2.5"},
        FieldErrorCase{R"("lives": 2147483648)",
                       "$.lives: 2147483648 is out of range for int32 (-2147483648 to 2147483647)"},
        FieldErrorCase{R"("lives": -2147483649)",
                       "$.lives: -2147483649 is out of range for int32 (-2147483648 to 2147483647)"},
        FieldErrorCase{R"("lives": 3e9)",
                       "$.lives: 3000000000.0 is out of range for int32 (-2147483648 to 2147483647)"},
        FieldErrorCase{R"("coins": -1)", "$.coins: -1 is out of range for uint32 (0 to 4294967295)"},
        FieldErrorCase{R"("coins": 4294967296)",
                       "$.coins: 4294967296 is out of range for uint32 (0 to 4294967295)"},
        FieldErrorCase{R"("score": 9223372036854775808)",
                       "$.score: 9223372036854775808 is out of range for int64 (-9223372036854775808 to "
                       "9223372036854775807)"},
        FieldErrorCase{
            R"("score": 1e19)",
            "$.score: 1e+19 is out of range for int64 (-9223372036854775808 to 9223372036854775807)"},
        FieldErrorCase{R"("slot": 256)", "$.slot: 256 is out of range for uint8 (0 to 255)"},
        FieldErrorCase{R"("speed": 1e39)", "$.speed: 1e+39 is out of range for float"}));

// Enum names match by exact case, and an enum that has names refuses numbers, unlike Slot. Arrays
// must have the exact length: a rotation of four numbers is an error and is not taken for a
// quaternion. Only colours allow two lengths, three or four channels.
INSTANTIATE_TEST_SUITE_P(
    EnumsVectorsColours, AssetFieldErrorTest,
    testing::Values(
        FieldErrorCase{R"("load": "Stacked")",
                       "$.load: unknown LoadType 'Stacked' (one of: Single, Additive)"},
        FieldErrorCase{R"("load": "single")", "$.load: unknown LoadType 'single' (one of: Single, Additive)"},
        FieldErrorCase{R"("load": 1)", "$.load: expected a LoadType name, got a number"},
        FieldErrorCase{R"("lane": "Centre")", "$.lane: unknown Lane 'Centre' (one of: Left, Middle, Right)"},
        FieldErrorCase{R"("position": [1, 2])",
                       "$.position: expected an array of 3 numbers, got an array of 2"},
        FieldErrorCase{R"("rotation": [0, 90, 0, 1])",
                       "$.rotation: expected an array of 3 Euler angles in degrees, got an array of 4"},
        FieldErrorCase{R"("range": [1, 2, 3])",
                       "$.range: expected an array of 2 elements, got an array of 3"},
        FieldErrorCase{R"("tint": "#12345")",
                       "$.tint: '#12345' is not a colour: expected #RRGGBB or #RRGGBBAA"},
        FieldErrorCase{R"("tint": [1, 0])",
                       "$.tint: expected an array of 3 or 4 colour channels, got an array of 2"},
        FieldErrorCase{
            R"("tint": 7)",
            R"($.tint: expected a colour ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a]), got a number)"}));

// A field type added from outside this folder, the way other engine folders extend the reader.
struct Tag {
    // Holds the text after the "tag:" prefix, without the prefix itself.
    std::string value;
};

}  // namespace

// The anonymous namespace is closed first because a template can only be specialized in a
// namespace that encloses it. This also has to precede Tagged, whose Describe makes use of it.
template <>
struct AssetFieldType<Tag> {
    static void Read(const nlohmann::json& json, Tag& out, AssetReadContext& context) {
        // The type test must come first: get_ref on a value that is not a string throws the JSON
        // library's own error, which knows nothing of the file or path.
        if (!json.is_string() || !json.get_ref<const std::string&>().starts_with("tag:")) {
            context.FailExpected("a \"tag:\" string", json);
        }
        // Drops the four characters of the prefix, so "tag:m" becomes "m". A bare "tag:" gives an
        // empty value, since substr may start right at the end.
        out.value = json.get<std::string>().substr(4);
    }
};

namespace {

// Wraps the new type in a vector and in an optional, so both generic readers have to find its
// specialization.
struct Tagged {
    std::vector<Tag> tags;
    std::optional<Tag> main;
    void Describe(AssetFields& f) {
        f.Field("tags", tags);
        f.Field("main", main);
    }
};

TEST_F(AssetFieldsTest, FieldTypesAddedOutsideComposeWithContainersAndPaths) {
    auto tagged = database.ReadRecord<Tagged>(
        nlohmann::json::parse(R"({"tags": ["tag:a", "tag:b"], "main": "tag:m"})"), "tagged");
    ASSERT_EQ(tagged->tags.size(), 2u);
    EXPECT_EQ(tagged->tags[1].value, "b");
    EXPECT_EQ(tagged->main->value, "m");

    // The vector's reader supplies the [1] of the path and Tag's reader the expected part. The
    // message names the JSON type it got, hence "a string" even though a string was wanted.
    EXPECT_EQ(ErrorOf<ArgumentError>([&] {
                  database.ReadRecord<Tagged>(nlohmann::json::parse(R"({"tags": ["tag:a", "b"]})"), "tagged");
              }),
              R"(tagged: $.tags[1]: expected a "tag:" string, got a string)");
}

}  // namespace
}  // namespace engine
