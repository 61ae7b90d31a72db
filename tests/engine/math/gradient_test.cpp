/*
 * Checks a gradient that keeps colour keys and alpha keys as two separate lists, each sorted by
 * time, blended linearly and held at its ends. The first half builds gradients directly and
 * samples them, including a table of times run against one shared fixture. The second half parses
 * JSON text through ReadAssetValue and checks both the resulting blend and the exact wording of
 * errors, which carry the file name and the path inside the document.
 */
#include "engine/core/math/gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset_read_context.h"
#include "engine/assets/gradient_field_type.h"
#include "engine/core/errors.h"

namespace engine {
namespace {

// Compares channel by channel, so a failure names the channel that is off.
void ExpectColorNear(Color actual, Color expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(Gradient, DefaultIsOpaqueWhiteEverywhere) {
    const Gradient g;
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) ExpectColorNear(g.Evaluate(t), Color::white());
}

TEST(Gradient, TwoColoursBlendLinearlyIncludingAlpha) {
    const Gradient g(Color{1, 0, 0, 1}, Color{0, 0, 1, 0});
    ExpectColorNear(g.Evaluate(0.0f), Color{1, 0, 0, 1});
    // A quarter of the way, red and alpha fall from 1 to 0.75 while blue rises to 0.25.
    ExpectColorNear(g.Evaluate(0.25f), Color{0.75f, 0, 0.25f, 0.75f});
    ExpectColorNear(g.Evaluate(1.0f), Color{0, 0, 1, 0});
}

// Colour keys at 0.2 and 0.6 (given out of order), alpha keys at 0.5 and 0.9: every stretch of the
// range, including both held ends, which differ for colour and alpha.
struct Sample {
    float time;
    Color expected;
};

class GradientKeys : public testing::TestWithParam<Sample> {
protected:
    GradientKeys() {
        // Both key types list their value first and their time second. The colours carry alpha 1,
        // so the lower alphas expected in the table can come from the alpha keys alone.
        gradient.SetKeys({{Color{0, 1, 0, 1}, 0.6f}, {Color{1, 0, 0, 1}, 0.2f}},
                         {{1.0f, 0.5f}, {0.0f, 0.9f}});
    }
    Gradient gradient;
};

TEST_P(GradientKeys, EvaluatesEachStretch) {
    ExpectColorNear(gradient.Evaluate(GetParam().time), GetParam().expected);
}

// Colour and alpha are worked out separately. At 0.6 the colour has just reached green, while
// alpha is (0.6 - 0.5) / 0.4 = 0.25 of the way from 1 to 0, giving 0.75. NaN gives the same result
// as a time before the first keys.
INSTANTIATE_TEST_SUITE_P(Table, GradientKeys,
                         testing::Values(Sample{-5.0f, {1, 0, 0, 1}},       // clamped below
                                         Sample{0.1f, {1, 0, 0, 1}},        // before the first colour key
                                         Sample{0.2f, {1, 0, 0, 1}},        // on it
                                         Sample{0.4f, {0.5f, 0.5f, 0, 1}},  // between colours, alpha held
                                         Sample{0.6f, {0, 1, 0, 0.75f}},    // on the last colour key
                                         Sample{0.7f, {0, 1, 0, 0.5f}},     // colour held, alpha blends
                                         Sample{0.9f, {0, 1, 0, 0}},        // on the last alpha key
                                         Sample{7.0f, {0, 1, 0, 0}},        // clamped above
                                         Sample{std::nanf(""), {1, 0, 0, 1}}));

TEST(Gradient, KeysAreSortedAndKept) {
    Gradient g;
    g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.0f}, {Color::green(), 0.5f}}, {{0.5f, 0.0f}});
    ASSERT_EQ(g.colorKeys().size(), 3u);
    EXPECT_EQ(g.colorKeys()[0].color, Color::red());
    EXPECT_EQ(g.colorKeys()[1].color, Color::green());
    EXPECT_EQ(g.colorKeys()[2].color, Color::blue());
    ASSERT_EQ(g.alphaKeys().size(), 1u);
    // Halfway between green at 0.5 and blue at 1; the single alpha key supplies 0.5 at this time
    // although it sits at 0.
    ExpectColorNear(g.Evaluate(0.75f), Color{0, 0.5f, 0.5f, 0.5f});
}

TEST(Gradient, RefusesEmptyTooManyAndNonFiniteKeysAndKeepsItsKeys) {
    Gradient g(Color::red(), Color::blue());
    // One valid list of each kind, so that a throw below can be caused by the other argument
    // alone.
    const std::vector<GradientAlphaKey> oneAlpha{{1.0f, 0.0f}};
    const std::vector<GradientColorKey> oneColor{{Color::white(), 0.0f}};
    EXPECT_THROW(g.SetKeys({}, oneAlpha), ArgumentError);
    EXPECT_THROW(g.SetKeys(oneColor, {}), ArgumentError);
    // Eight keys of a kind are accepted and nine are refused.
    EXPECT_THROW(g.SetKeys(std::vector<GradientColorKey>(9, {Color::white(), 0.5f}), oneAlpha),
                 ArgumentError);
    EXPECT_THROW(g.SetKeys(oneColor, std::vector<GradientAlphaKey>(9, {1.0f, 0.5f})), ArgumentError);
    EXPECT_THROW(g.SetKeys({{Color::white(), std::numeric_limits<float>::infinity()}}, oneAlpha),
                 ArgumentError);
    // The refused calls must leave the old keys whole, with neither list replaced, so the blend
    // still runs from red to blue.
    ExpectColorNear(g.Evaluate(0.0f), Color::red());
    ExpectColorNear(g.Evaluate(1.0f), Color::blue());
    // All eight keys share one time, so repeated times are allowed here, unlike in a curve.
    EXPECT_NO_THROW(g.SetKeys(std::vector<GradientColorKey>(8, {Color::white(), 0.5f}), oneAlpha));
}

// ---- reading from asset JSON ----

Gradient ReadGradient(const char* text) {
    // The path given here is the prefix expected in the error messages below.
    AssetReadContext context("assets/test.json", nullptr);
    Gradient g;
    ReadAssetValue(nlohmann::json::parse(text), g, context);
    return g;
}

// Returns the message of a failed read. Other exception types pass through and fail the test, and
// a read that succeeds returns a text that matches none of the expected messages.
std::string ReadError(const char* text) {
    try {
        ReadGradient(text);
    } catch (const ArgumentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(GradientField, ReadsKeysInFull) {
    const Gradient g =
        ReadGradient(R"({"colors": [{"color": [0, 0, 1, 1], "time": 1}, {"color": "#FF0000", "time": 0}],
                                        "alphas": [{"alpha": 0.5, "time": 0}, {"alpha": 1, "time": 1}]})");
    // The colours are listed last key first and in two notations, an array and a hex string.
    // Halfway, alpha is (0.5 + 1) / 2 = 0.75.
    ExpectColorNear(g.Evaluate(0.5f), Color{0.5f, 0, 0.5f, 0.75f});
}

TEST(GradientField, AlphasDefaultToTheColourKeysAlphas) {
    const Gradient g = ReadGradient(
        R"({"colors": [{"color": [1, 1, 1, 0], "time": 0}, {"color": [1, 1, 1, 1], "time": 1}]})");
    // Without an "alphas" list, the alpha 0 at time 0 and 1 at time 1 become the alpha ramp.
    ExpectColorNear(g.Evaluate(0.25f), Color{1, 1, 1, 0.25f});
}

TEST(GradientField, ReadsTwoColoursAsTheShorthand) {
    // The shorthand puts its two colours at times 0 and 1. The last two hex digits are alpha, here
    // 0, so alpha is 0.5 halfway.
    const Gradient g = ReadGradient(R"([[1, 0, 0, 1], "#0000FF00"])");
    ExpectColorNear(g.Evaluate(0.5f), Color{0.5f, 0, 0.5f, 0.5f});
}

TEST(GradientField, ErrorsNameTheFileAndPath) {
    // In the paths, $ is the document root, followed by .name for a field and [i] for an element,
    // counted from 0.
    EXPECT_EQ(ReadError(R"([[1, 0, 0]])"),
              "assets/test.json: $: expected a gradient of two colours, got an array of 1");
    EXPECT_EQ(ReadError(R"([[1, 0, 0], [1, 0]])"),
              "assets/test.json: $[1]: expected an array of 3 or 4 colour channels, got an array of 2");
    EXPECT_EQ(ReadError(R"({"colors": [{"color": [1, 0, 0], "time": 0, "ease": 1}]})"),
              "assets/test.json: $.colors[0]: unknown key 'ease'");
    EXPECT_EQ(ReadError(R"({"colors": [{"color": [1, 0, 0]}]})"),
              "assets/test.json: $.colors[0]: missing required field 'time'");
    EXPECT_EQ(ReadError(R"({"alphas": []})"), "assets/test.json: $: missing required field 'colors'");
    // An empty list is reported against the whole gradient, not against $.colors.
    EXPECT_EQ(ReadError(R"({"colors": []})"),
              "assets/test.json: $: a gradient needs at least one colour key");
    EXPECT_EQ(ReadError(R"(5)"),
              "assets/test.json: $: expected a gradient (an object of keys or two colours), got a number");
}

}  // namespace
}  // namespace engine
