/*
 * Checks the errors raised for JSON text that can't be accepted, mostly by calling ParseJsonText
 * directly and once through a database load. Each message starts with the source name; syntax
 * errors add a line and column, and duplicate keys the path of the object that holds them.
 */
#include "engine/assets/json_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets_test_support.h"

namespace engine {
namespace {

using assets_test::ErrorOf;
using assets_test::TempAssets;
using testing::StartsWith;

TEST(JsonTextTest, SyntaxErrorsNameTheFileLineAndColumn) {
    TempAssets assets;
    // The stray comma is on the third line, after two spaces, the seven characters of "title" with
    // its quotes, a colon and a space, which makes it column 12.
    assets.Write("levels/broken", "{\n  \"$type\": \"Level\",\n  \"title\": ,\n}\n");
    AssetDatabase database(assets.root());
    std::string error = ErrorOf<ArgumentError>([&] { database.Load<assets_test::Level>("levels/broken"); });
    EXPECT_THAT(error,
                StartsWith("assets/levels/broken.json:3:12: invalid JSON: syntax error while parsing value"));
    EXPECT_EQ(error.find("json.exception"), std::string::npos)
        << "the parser's own prefix is replaced: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(JsonTextTest, TextThatEndsTooEarlyPointsAtItsEnd) {
    // The text stops after the 2 on its second line, so the position is that last character, 2:2.
    // Empty text has no last character and reports 1:1.
    EXPECT_THAT(ErrorOf<ArgumentError>([] { ParseJsonText("{\"a\": [1,\n2", "prefs"); }),
                StartsWith("prefs:2:2: invalid JSON: "));
    EXPECT_THAT(ErrorOf<ArgumentError>([] { ParseJsonText("", "prefs"); }),
                StartsWith("prefs:1:1: invalid JSON: "));
}

TEST(JsonTextTest, AKeyWrittenTwiceInOneObjectIsAnError) {
    // A parsed object holds one value per key, so a repeat has to be caught during parsing;
    // afterwards there is no trace of it.
    EXPECT_EQ(ErrorOf<ArgumentError>([] { ParseJsonText(R"({"speed": 1, "speed": 2})", "a.json"); }),
              "a.json: $: duplicate key 'speed'");
    EXPECT_EQ(ErrorOf<ArgumentError>([] {
                  // The inner array is element 1 and must be counted although it is no object, or
                  // the path would name the wrong panel.
                  ParseJsonText(
                      R"({"panels": [{"title": "a"}, [1, {"x": 1}], {"title": "b", "title": "c"}]})",
                      "a.json");
              }),
              "a.json: $.panels[2]: duplicate key 'title'");
    EXPECT_EQ(ErrorOf<ArgumentError>([] { ParseJsonText(R"({"a": {"b": {"c": 1, "c": 1}}})", "a.json"); }),
              "a.json: $.a.b: duplicate key 'c'");
    // The same key in different objects is fine.
    EXPECT_NO_THROW(ParseJsonText(R"([{"a": 1}, {"a": 2, "b": {"a": 3}}])", "a.json"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(JsonTextOverflowTest, ANumberBeyondADoubleIsAnErrorNamingTheFile) {
    // The largest double is about 1.8e308. The JSON library reports this as a range error, not a
    // syntax error, so it has to be caught separately to get the same prefix.
    EXPECT_THAT(ErrorOf<ArgumentError>([] { ParseJsonText(R"({"roadWidth": 1e999})", "levels/x.json"); }),
                ::testing::AllOf(::testing::StartsWith("levels/x.json: invalid JSON"), ::testing::HasSubstr("1e999")));
}

}  // namespace
}  // namespace engine
