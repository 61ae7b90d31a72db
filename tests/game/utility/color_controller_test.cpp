// Background colour cycling: the shuffled copy of the palette is one cycle (no entry stays in place),
// the background starts on the copy's first entry and moves toward the next, steps on each arrival and
// on each 5-second tick, and writes "_TopColor" and "_BottomColor" of its material; an empty palette
// stops the start with an index error; a palette comes from designer JSON.
#include "game/utility/color_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "utility_test_support.h"

namespace {

using engine::Color;

// Entry i has the block colour (i, 0, 0) and distinct top and bottom colours, so order is readable.
ColorPalette* MakePalette(std::vector<std::unique_ptr<ColorPalette>>& owner, int count) {
    // With a count of 0 the loop adds nothing and the palette stays empty, which the index error
    // test relies on.
    auto palette = std::make_unique<ColorPalette>();
    for (int i = 0; i < count; ++i) {
        // Starts at 0.1 rather than 0, so no top or bottom colour is plain black: entry 0 gets red
        // 0.1 on top and green 0.1 below, entry 6 gets 0.7.
        const float v = 0.1f * static_cast<float>(i + 1);
        palette->colors.push_back(ColorBP{Color(float(i), 0, 0, 1), Color(v, 0, 0, 1), Color(0, v, 0, 1)});
    }
    // The vector holds the palette through a unique_ptr, so adding more palettes may move the
    // pointers but not the palettes, and the raw pointer returned stays good for as long as the
    // owner lives.
    owner.push_back(std::move(palette));
    return owner.back().get();
}

// Compares channel by channel with a small tolerance, because a colour reached by interpolation
// can differ from the stored one in its last bits.
void ExpectNear(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

// Reads the original index of an entry back from the red of its block colour: a result of {2, 0,
// 1} means that the palette's entry 2 now comes first.
std::vector<int> Order(const std::vector<ColorBP>& colors) {
    std::vector<int> order;
    for (const ColorBP& entry : colors) order.push_back(static_cast<int>(entry.blockColor.r));
    return order;
}

class ColorControllerTest : public utility_test::AppTest {
protected:
    // A controller that starts when its object is activated.
    ColorController& Make(ColorPalette* palette, float speed) {
        engine::GameObject& object = MakeObject("background");
        // Switched off before the component is added, so that palette, speed and material are in
        // place when a test activates the object. The tests that only call Shuffle leave it off.
        object.SetActive(false);
        auto& controller = object.AddComponent<ColorController>();
        controller.colorPalette = palette;
        controller.bgTransitionSpeed = speed;
        controller.backgroundMat = material;
        return controller;
    }
    void RunFor(double seconds) {
        // The end is fixed once from the clock, and the 1e-9 in the loop condition keeps a
        // rounding error in the summed frame times from costing one extra frame. The loop needs a
        // clock that moves.
        const double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() + 1e-9 < end) app.RunFrame();
    }

    // Filled in the order of the MakePalette calls, so palettes[0] is the first palette a test
    // made.
    std::vector<std::unique_ptr<ColorPalette>> palettes;
    engine::MaterialRef material = std::make_shared<engine::Material>("gradient");
};

// Three entries have six orders, of which only {1, 2, 0} and {2, 0, 1} leave no entry in place.
// The sets must be equal, so the 64 seeds have to produce both orders and no other.
TEST_F(ColorControllerTest, TheShuffleOfThreeIsAlwaysOneOfTheTwoThreeCycles) {
    ColorController& controller = Make(MakePalette(palettes, 3), 1.0f);
    std::set<std::vector<int>> seen;
    for (uint32_t seed = 0; seed < 64; ++seed) {
        engine::Random::InitState(seed);
        // Goes back to the palette's order before each shuffle. Shuffling the last result again
        // would combine two cycles: {1, 2, 0} applied twice gives {2, 0, 1}, and a third time
        // gives the start order.
        controller.colors = palettes[0]->colors;
        controller.Shuffle();
        seen.insert(Order(controller.colors));
    }
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{1, 2, 0}, {2, 0, 1}}))
        << "never the start order and never a swap of two with the third in place";
}

TEST_F(ColorControllerTest, NoEntryKeepsItsPlaceInALongerPaletteAndASeedRepeatsTheOrder) {
    ColorController& controller = Make(MakePalette(palettes, 7), 1.0f);
    for (uint32_t seed = 0; seed < 32; ++seed) {
        engine::Random::InitState(seed);
        controller.colors = palettes[0]->colors;
        controller.Shuffle();
        const std::vector<int> order = Order(controller.colors);
        // One cycle: following the order from 0 visits every entry before coming back.
        int at = 0;
        // Six steps from entry 0 must not lead back to it. An order beginning {1, 0, ...} would be
        // back at step 2, and one beginning with 0 at step 1. Seven entries walked without a
        // return before step 7 form a single cycle, so none of them is in its own place.
        for (int step = 1; step < 7; ++step) {
            at = order[static_cast<size_t>(at)];
            EXPECT_NE(at, 0) << "seed " << seed << " closes a shorter cycle";
        }
        // The same seed and the same starting order have to give the same result; both are reset,
        // since either one alone would not fix the outcome.
        engine::Random::InitState(seed);
        controller.colors = palettes[0]->colors;
        controller.Shuffle();
        EXPECT_EQ(Order(controller.colors), order);
    }
}

TEST_F(ColorControllerTest, ItStartsOnTheCopysFirstEntryMovingTowardTheNextAndLeavesTheAssetAlone) {
    ColorPalette* palette = MakePalette(palettes, 4);
    // Copied by value before the start, so that a shuffle done on the asset itself would show up
    // as a difference.
    const std::vector<ColorBP> original = palette->colors;
    ColorController& controller = Make(palette, 2.0f);
    // No frame is run before the checks below, so activation alone has to copy, shuffle and set
    // the first colours.
    controller.gameObject().SetActive(true);

    EXPECT_EQ(palette->colors, original);
    ASSERT_EQ(controller.colors.size(), 4u);
    // Holds for any seed, because a single cycle over four entries moves all of them.
    EXPECT_NE(controller.colors, original) << "the copy is shuffled";
    EXPECT_EQ(controller.bgTopColor, controller.colors[0].TopColor);
    EXPECT_EQ(controller.bgBottomColor, controller.colors[0].BottomColor);
    EXPECT_EQ(controller.topBGTo, controller.colors[1].TopColor);
    EXPECT_EQ(controller.bottomBGTo, controller.colors[1].BottomColor);
    EXPECT_EQ(controller.bgIndexFrom, 0);
    EXPECT_EQ(controller.bgIndexTo, 1);
    // One delta below zero, so that a first BlockColor call, which moves the time on by delta,
    // lands on 0.
    EXPECT_FLOAT_EQ(controller.time, -controller.delta);

    app.RunFrame();
    // The share of the way covered in one frame is the frame time times the speed of 2, about
    // 0.033 at 60 frames per second. The background still stands on entry 0 before this frame, so
    // the expected colour can be worked out from the two entries.
    const float k = engine::Time::deltaTime() * 2.0f;
    const Color expected =
        controller.colors[0].TopColor + (controller.colors[1].TopColor - controller.colors[0].TopColor) * k;
    EXPECT_NEAR(material->GetColor("_TopColor").r, expected.r, 1e-6f);
    EXPECT_EQ(material->GetColor("_BottomColor"), controller.bgBottomColor);
}

TEST_F(ColorControllerTest, AnInstantBackgroundStepsThroughTheCopyOnEachArrival) {
    // At 60 frames per second a speed of 1000 gives a share of about 16.7, far above 1, so the
    // move has to stop at its target and arrives within one frame. Seven frames are also far too
    // short for the 5-second tick to interfere.
    ColorController& controller = Make(MakePalette(palettes, 3), 1000.0f);
    controller.gameObject().SetActive(true);
    const std::vector<ColorBP> copy = controller.colors;
    // The start targets entry 1 before the indices are reset, so entry 1 is reached twice.
    const int expected[] = {1, 1, 2, 0, 1, 2, 0};
    // The numbers index the shuffled copy, not the palette. After entry 2 the walk wraps round to
    // 0.
    for (int entry : expected) {
        app.RunFrame();
        const std::string frame = "frame " + std::to_string(Frame());
        ExpectNear(material->GetColor("_TopColor"), copy[static_cast<size_t>(entry)].TopColor, frame);
        ExpectNear(material->GetColor("_BottomColor"), copy[static_cast<size_t>(entry)].BottomColor, frame);
    }
}

TEST_F(ColorControllerTest, AtSpeedZeroTheColoursStandAndOnlyTheFiveSecondTickMovesTheTarget) {
    // With speed 0 the share moved per frame is 0, so no arrival can step the indices and the tick
    // is left as the only cause of a change.
    ColorController& controller = Make(MakePalette(palettes, 3), 0.0f);
    controller.gameObject().SetActive(true);
    const std::vector<ColorBP> copy = controller.colors;
    // Stops short of the first tick at 5 seconds; the next 0.2 carries the clock to about 5.1, and
    // the 5.0 after that to about 10.1, just past the second tick.
    RunFor(4.9);
    EXPECT_EQ(controller.bgIndexFrom, 0);
    RunFor(0.2);
    EXPECT_EQ(controller.bgIndexFrom, 1) << "one tick";
    // The target is still entry 1 after the first tick, because the start had already aimed there
    // before resetting the indices. The second tick is the first to aim at entry 2.
    EXPECT_EQ(controller.topBGTo, copy[1].TopColor);
    RunFor(5.0);
    EXPECT_EQ(controller.bgIndexFrom, 2);
    EXPECT_EQ(controller.topBGTo, copy[2].TopColor);
    EXPECT_EQ(controller.bgTopColor, copy[0].TopColor) << "never moved";
    EXPECT_EQ(material->GetColor("_TopColor"), copy[0].TopColor);

    engine::Time::SetTimeScale(0.0f);
    // 600 frames would be 10 seconds at normal speed, enough for two ticks. They are counted as
    // frames because RunFor waits for the clock to advance.
    for (int i = 0; i < 600; ++i) app.RunFrame();
    EXPECT_EQ(controller.bgIndexFrom, 2) << "the tick counts scaled time";
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ColorControllerTest, AnEmptyPaletteStopsTheStartWithAnIndexErrorAndOneEntryHoldsStill) {
    {
        engine::LogCapture log;
        ColorController& empty = Make(MakePalette(palettes, 0), 1.0f);
        empty.gameObject().SetActive(true);
        // The error arrives as a log line and does not come out of SetActive as an exception,
        // which would end the test here.
        EXPECT_TRUE(log.Contains("IndexError", engine::LogLevel::Error));
    }
    ColorController& single = Make(MakePalette(palettes, 1), 1.0f);
    single.gameObject().SetActive(true);
    for (int i = 0; i < 30; ++i) app.RunFrame();
    // The next entry after the only one is that entry again, so the background moves from a colour
    // to the same colour. The index is 1 because the empty palette was made first.
    EXPECT_EQ(material->GetColor("_TopColor"), palettes[1]->colors[0].TopColor);
    EXPECT_EQ(material->GetColor("_BottomColor"), palettes[1]->colors[0].BottomColor);
}

TEST_F(ColorControllerTest, BlockColorStepsThroughTheBlockColoursByDelta) {
    ColorController& controller = Make(MakePalette(palettes, 3), 0.0f);
    // Set before activation, since the start derives the first time from delta.
    controller.delta = 0.5f;
    controller.gameObject().SetActive(true);
    const std::vector<ColorBP> copy = controller.colors;
    // The values depend on the shuffle, so they are read from the copy. With the order {1, 2, 0}
    // the five calls give 1, 1.5, 2, 2 and 1.
    const float b0 = copy[0].blockColor.r, b1 = copy[1].blockColor.r, b2 = copy[2].blockColor.r;
    EXPECT_FLOAT_EQ(controller.BlockColor().r, b0);                     // time 0
    EXPECT_FLOAT_EQ(controller.BlockColor().r, b0 + (b1 - b0) * 0.5f);  // time 0.5
    EXPECT_FLOAT_EQ(controller.BlockColor().r, b1);                     // time 1
    // The time would now be 1.5, so the call moves on to entries 1 and 2 and starts them at time
    // 0. The colour b1 therefore comes twice, as the end of one pair and the start of the next.
    EXPECT_FLOAT_EQ(controller.BlockColor().r, b1) << "past 1: on to the next pair, from its start";
    EXPECT_EQ(controller.blockIndexFrom, 1);
    EXPECT_EQ(controller.blockIndexTo, 2);
    EXPECT_FLOAT_EQ(controller.BlockColor().r, b1 + (b2 - b1) * 0.5f);
}

TEST(ColorPaletteTest, FixColorAlphaWritesTwoHundredAndFiftyFiveIntoEveryAlpha) {
    ColorPalette palette;
    // The alphas start out as 0.5, 0 and 1, and the second entry is default-built, so neither the
    // old value nor the position may matter.
    palette.colors = {ColorBP{Color(0, 0, 0, 0.5f), Color(1, 1, 1, 0), Color(0.2f, 0.3f, 0.4f, 1)},
                      ColorBP{}};
    palette.FixColorAlpha();
    for (const ColorBP& entry : palette.colors) {
        EXPECT_EQ(entry.blockColor.a, 255.0f);
        EXPECT_EQ(entry.TopColor.a, 255.0f);
        EXPECT_EQ(entry.BottomColor.a, 255.0f);
    }
    EXPECT_EQ(palette.colors[0].TopColor.r, 1.0f) << "only the alphas";
}

TEST(ColorPaletteTest, APaletteIsReadFromDesignerJson) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("vellox_palette_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(root);
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the database reads it.
    std::ofstream(root / "palette.json") << R"({
        "$type": "ColorPalette",
        "colors": [
            { "blockColor": "#FF0000", "TopColor": [0.1, 0.2, 0.3, 1.0], "BottomColor": "#00FF00" },
            { "TopColor": "#0000FF" }
        ]
    })";
    {
        // Lives in its own block, so the database is gone, and the palette reference out of use,
        // before the folder is removed.
        engine::AssetDatabase database(root);
        const ColorPalette& palette = database.Load<ColorPalette>("palette");
        ASSERT_EQ(palette.colors.size(), 2u);
        // Six hex digits carry no alpha, and the colour gets 1 for it.
        EXPECT_EQ(palette.colors[0].blockColor, Color(1, 0, 0, 1));
        EXPECT_NEAR(palette.colors[0].TopColor.g, 0.2f, 1e-6f);
        EXPECT_EQ(palette.colors[0].BottomColor, Color(0, 1, 0, 1));
        // This entry leaves out its block and bottom colours and still counts as an entry.
        EXPECT_EQ(palette.colors[1].TopColor, Color(0, 0, 1, 1));
    }
    std::filesystem::remove_all(root);
}

}  // namespace
