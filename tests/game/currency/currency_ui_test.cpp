/*
 * Checks the number display for a currency: its text, the short scale punch on a new number, and
 * the count that runs up to a target over several frames. The fixture makes one display from the
 * game's template, and the tests step the application frame by frame, reading the text or the
 * scale after each step. Counts follow game time, so the last test stops and restarts the time
 * scale.
 */
#include "game/currency/currency_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "currency_test_support.h"
#include "engine/core/time.h"
#include "engine/core/templates.h"
#include "engine/ui/sprites/builtin_sprites.h"

namespace game::content {
// Declared by hand instead of through a header, so the signature has to stay the same as that of
// the definition.
void RegisterCurrencyTemplates();
}

namespace currency_test {
namespace {

using Vorn::Managers::Menu::CurrencyUI;

// One display made from the game's own template.
class CurrencyUITest : public ::testing::Test {
protected:
    CurrencyUITest() {
        // Registers the template that the next statement looks up by name.
        game::content::RegisterCurrencyTemplates();
        display = &engine::Instantiate<CurrencyUI>(engine::Templates::Get("CurrencyUI"), engine::Vec3(0.0f),
                                                   engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        display->Initialize(engine::BuiltinSprites::Get("coin"), "$", 0);
    }

    std::string Shown() const { return display->currencyAmountText.Checked().text(); }
    engine::Vec3 Scale() const { return display->punchAnimationParent.Checked().localScale(); }
    // The text after each of `frames` frames.
    std::vector<std::string> Run(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            world.app.RunFrames(1);
            seen.push_back(Shown());
        }
        return seen;
    }
    // Stops at the first frame whose scale differs from 1, so after a true result the punch is
    // still running.
    bool PunchedWithin(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.app.RunFrames(1);
            if (Scale() != engine::Vec3(1.0f)) return true;
        }
        return false;
    }

    RegistryWorld world;
    CurrencyUI* display = nullptr;
};

TEST_F(CurrencyUITest, InitializeShowsTheIconAndTheNumberWithItsSignAndPunchesOnlyForANewNumber) {
    EXPECT_EQ(display->currencyImage.Checked().sprite(), engine::BuiltinSprites::Get("coin"));
    EXPECT_EQ(Shown(), "0$");
    // The number goes from 0 to 0 here, so no punch is due; the later change from 0 to 250 must
    // start one.
    EXPECT_FALSE(PunchedWithin(10)) << "a starting balance of 0 is the number already shown";
    display->Initialize(engine::BuiltinSprites::Get("diamond"), " gems", 250);
    EXPECT_EQ(Shown(), "250 gems");
    EXPECT_TRUE(PunchedWithin(10));
}

TEST_F(CurrencyUITest, SettingTheNumberAlreadyShownRewritesTheTextWithoutAPunch) {
    display->SetCurrency(40);
    // Lets the punch for 40 finish, or its remains would be taken for a new one at the end of the
    // test.
    world.app.RunFrames(60);
    ASSERT_EQ(Scale(), engine::Vec3(1.0f)) << "a punch ends where it started";
    // Writes past the display, which still holds 40. Only if the second call rewrites the text
    // will "40$" come back.
    display->currencyAmountText.Checked().SetText("stale");
    display->SetCurrency(40);
    EXPECT_EQ(Shown(), "40$");
    EXPECT_FALSE(PunchedWithin(10));
}

TEST_F(CurrencyUITest, ANewPunchFirstEndsTheRunningOneSoTheScaleNeverDrifts) {
    display->SetCurrency(1);
    world.app.RunFrames(5);
    ASSERT_NE(Scale(), engine::Vec3(1.0f));
    // The running punch must be ended at rest size first; otherwise the new one would take the
    // enlarged scale as its base and leave the display at the wrong size.
    display->PunchAnimation();
    EXPECT_EQ(Scale(), engine::Vec3(1.0f));
    world.app.RunFrames(60);
    EXPECT_EQ(Scale(), engine::Vec3(1.0f));
}

TEST_F(CurrencyUITest, ACountRisesFastFirstAndEndsOnExactlyItsTargetInAboutHalfASecond) {
    display->SetCurrencyIncremental(100);
    EXPECT_EQ(Shown(), "0$") << "the first step runs at once, at no progress";
    const std::vector<std::string> seen = Run(40);
    std::vector<int> numbers;
    // stoi stops at the "$" sign, so "57$" reads as 57.
    for (const std::string& text : seen) numbers.push_back(std::stoi(text));
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_GE(numbers[i], numbers[i - 1]) << "frame " << i;
    EXPECT_GT(numbers[2] - numbers[1], numbers[20] - numbers[19]) << "it slows down towards the target";
    // Index 24 is the text after 25 frames, about 0.42 s at 60 frames per second; index 32 is the
    // text after 33 frames, about 0.55 s.
    EXPECT_LT(numbers[24], 100) << "still counting after 0.4 s";
    EXPECT_EQ(numbers[32], 100) << "done after about 0.5 s";
    EXPECT_EQ(display->currencyAmount, 100);
    EXPECT_FALSE(display->incrementRoutine.IsRunning());
}

TEST_F(CurrencyUITest, ASecondCountStopsTheFirstAndGoesOnFromTheNumberThenShown) {
    display->SetCurrencyIncremental(100);
    // Ten frames are well short of the half second a count takes, so the first one is still
    // running.
    Run(10);
    const int reached = display->currencyAmount;
    ASSERT_GT(reached, 0);
    display->SetCurrencyIncremental(50);
    EXPECT_EQ(display->currencyAmount, reached);
    // How far the first count got is left open. Whether the second goes up or down to 50, it may
    // not exceed the larger of its two ends, as it would if the first were still running towards
    // 100.
    for (const std::string& text : Run(40)) EXPECT_LE(std::stoi(text), std::max(reached, 50));
    EXPECT_EQ(Shown(), "50$");
}

TEST_F(CurrencyUITest, ACountStartedWhileTheGameIsPausedWaitsForTheGameToGoOn) {
    engine::Time::SetTimeScale(0.0f);
    display->SetCurrencyIncremental(100);
    // Frames go by while game time stands still, so the count has to stay on its first step for
    // all 30 of them.
    for (const std::string& text : Run(30)) EXPECT_EQ(text, "0$");
    // Besides letting the count go on, this puts the global time scale back to its normal value.
    engine::Time::SetTimeScale(1.0f);
    Run(40);
    EXPECT_EQ(Shown(), "100$");
}

}  // namespace
}  // namespace currency_test
