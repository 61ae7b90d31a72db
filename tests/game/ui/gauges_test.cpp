// The NOS gauge and the counting text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/time.h"
#include "game/ui/increment_text.h"
#include "game/ui/nos_fill_progress.h"
#include "ui_test_support.h"

namespace {

using engine::Color;

class GaugesTest : public ui_test::UiTest {};

// Compares each channel within 1e-5, as blended colours are float results and may miss the exact
// value by a rounding step.
MATCHER_P(NearColor, expected, "") {
    return std::abs(arg.r - expected.r) < 1e-5f && std::abs(arg.g - expected.g) < 1e-5f &&
           std::abs(arg.b - expected.b) < 1e-5f && std::abs(arg.a - expected.a) < 1e-5f;
}

TEST_F(GaugesTest, TheNosGaugeTakesTheGradientsEndColoursAtEmptyAndFull) {
    engine::Image& image = Box(canvas->gameObject(), "Gauge", 0, 0, 600, 50);
    image.SetType(engine::ImageType::Filled);
    auto& gauge = image.gameObject().AddComponent<NosFillProgress>();
    gauge.fillImage = &image;
    const Color empty{0.2f, 0.5f, 1.0f, 1.0f}, full{1.0f, 0.4f, 0.1f, 1.0f};
    const Color dim{0.0f, 0.1f, 0.3f, 1.0f}, glow{1.0f, 0.9f, 0.5f, 1.0f};
    gauge.gradient = engine::Gradient(empty, full);
    gauge.gradientEmission = engine::Gradient(dim, glow);
    gauge.material = std::make_shared<engine::Material>("Gauge");
    struct Case {
        float fill;
        Color color, emission;
    };
    // The third case asks for more than full: at 1.5 the image's fill stops at 1 and both
    // gradients give their end colour, just as at 1.0.
    for (const Case& c : {Case{0.0f, empty, dim}, Case{1.0f, full, glow}, Case{1.5f, full, glow}}) {
        gauge.SetFill(c.fill);
        EXPECT_FLOAT_EQ(image.fillAmount(), std::min(c.fill, 1.0f));
        EXPECT_THAT(image.color(), NearColor(c.color)) << c.fill;
        EXPECT_THAT(gauge.material->GetColor("_Color"), NearColor(c.emission)) << c.fill;
    }
    // Halfway between the red of empty, 0.2, and that of full, 1.0, is 0.2 + 0.8 * 0.5 = 0.6.
    gauge.SetFill(0.5f);
    EXPECT_NEAR(image.color().r, 0.6f, 1e-5f);
}

TEST_F(GaugesTest, APlainGaugeOnlyFills) {
    engine::Image& image = Box(canvas->gameObject(), "Gauge", 0, 0, 600, 50);
    auto& gauge = image.gameObject().AddComponent<Vorn::Utility::FillPanel>();
    gauge.fillImage = &image;
    // The colour is set before the fill, so the last check shows that SetFill left it alone.
    image.SetColor(Color{0.3f, 0.3f, 0.3f, 1.0f});
    gauge.SetFill(0.75f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.75f);
    EXPECT_EQ(image.color(), (Color{0.3f, 0.3f, 0.3f, 1.0f}));
}

class IncrementTextTest : public ui_test::UiTest {
protected:
    // A linear ease over one second makes the shown number grow evenly with time, which the bounds
    // on the running counts below rely on.
    IncrementTextTest() {
        text = &engine::CreateUIChild(canvas->gameObject(), "Count").AddComponent<engine::Text>();
        count = &text->gameObject().AddComponent<IncrementText>();
        count->myText = text;
        count->duration = 1.0f;
        count->ease = engine::Ease::Linear;
    }
    engine::Text* text = nullptr;
    IncrementText* count = nullptr;
};

TEST_F(IncrementTextTest, CountsOnUnscaledTimeAndEndsOnTheTruncatedTarget) {
    struct Case {
        float from, to;
        const char* before;
        const char* after;
        const char* shown;
    };
    // The target is cut toward zero, not rounded: 7.9 ends as 7 and -2.7 as -2. A target of -0.4
    // ends as a plain 0, without a minus sign.
    const Case cases[] = {{0, 100, "+", "", "+100"},
                          {0, 7.9f, "", " km", "7 km"},
                          {0, -2.7f, "", "", "-2"},
                          {-0.5f, -0.4f, "", "", "0"}};
    // With game time stopped, a count that ran on scaled time would never leave its start. The
    // scale is static and outlives the test body, so it is put back to 1 at the end.
    engine::Time::SetTimeScale(0.0f);
    for (const Case& c : cases) {
        count->before = c.before;
        count->after = c.after;
        count->SetValue(c.from, c.to);
        RunSeconds(1.2f);
        EXPECT_EQ(text->text(), c.shown);
    }
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(IncrementTextTest, ANewCountStopsTheRunningOneAndStartsFromItsOwnStart) {
    count->before = std::string(1, '+');
    count->SetValue(0, 100);
    RunSeconds(0.5f);
    // The first character is the plus sign, which is dropped before parsing. Half of a one second
    // count to 100 is about 50, and the bounds leave room for frame timing.
    const int halfway = std::stoi(text->text().substr(1));
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 70);
    // Started while the first count is still under way. One frame later the text must be at 500 or
    // just above, not near the halfway value; the bound of 510 allows a tenth of a second.
    count->SetValue(500, 600);
    app.RunFrame();
    const int restarted = std::stoi(text->text().substr(1));
    EXPECT_GE(restarted, 500);
    EXPECT_LT(restarted, 510);
    // Long enough for both counts to have ended, so a first count still running would have had its
    // chance to write over the second.
    RunSeconds(1.2f);
    EXPECT_EQ(text->text(), "+600") << "the first count never came back";
}

}  // namespace
