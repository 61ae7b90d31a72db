// The safe area is fitted to the screen whenever it is read, so no part of the interface is laid out off
// the screen, whatever area was given and however the screen's size changes later.
#include "engine/core/screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace engine {
namespace {

// One row of the table: given is handed to SetSafeArea on a screen of width by height, and read is
// what safeArea must then return. Rectangles are x, y, width, height, with y growing upward.
struct FitCase {
    const char* name;
    int width;
    int height;
    ScreenRect given;
    ScreenRect read;
};

class SafeAreaFitTest : public ::testing::TestWithParam<FitCase> {
protected:
    // Screen keeps its state between tests, so the size is put back and the area cleared after
    // every row, failed ones included.
    ~SafeAreaFitTest() override {
        Screen::SetSize(1080, 1920);
        Screen::ClearSafeArea();
    }
};

TEST_P(SafeAreaFitTest, TheAreaReadLiesOnTheScreen) {
    const FitCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Screen::SetSafeArea(c.given);
    EXPECT_EQ(Screen::safeArea(), c.read);
    EXPECT_EQ(Screen::requestedSafeArea(), c.given) << "kept as it was given";
}

// As a float this rounds up to 2147483648, one more than a 32-bit int can hold, so the fitting
// must not rely on such a conversion.
constexpr float kBig = 2147483647.0f;

// The area is cut to its overlap with the screen, and the whole screen is used when nothing
// overlaps. FarEdgeOff keeps 1080 - 1000 = 80 by 1920 - 1800 = 120; Negative spans -100 to 200 and
// keeps 200 by 200. An area that merely touches an edge, as in AboveTheTop, has no overlap.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeAreaFitTest,
    ::testing::Values(
        FitCase{"Inside", 1080, 1920, {0, 96, 1080, 1728}, {0, 96, 1080, 1728}},
        FitCase{"WholeScreen", 1280, 720, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        FitCase{"TinyCornerOnTheRight", 1280, 720, {1270, 0, 10, 10}, {1270, 0, 10, 10}},
        FitCase{"StripOnTheRight", 1280, 720, {1200, 0, 80, 720}, {1200, 0, 80, 720}},
        FitCase{"StripOnTheRightOfANarrowerScreen", 1080, 1920, {1000, 0, 200, 720}, {1000, 0, 80, 720}},
        FitCase{"LargerThanTheScreen", 1080, 1920, {0, 0, 99999, 99999}, {0, 0, 1080, 1920}},
        FitCase{"As32BitsAllow", 1080, 1920, {0, 0, kBig, kBig}, {0, 0, 1080, 1920}},
        FitCase{"FarEdgeOff", 1080, 1920, {1000, 1800, 500, 500}, {1000, 1800, 80, 120}},
        FitCase{"OffTheRight", 1080, 1920, {1270, 0, 10, 10}, {0, 0, 1080, 1920}},
        FitCase{"FarOffTheRight", 1280, 720, {99999, 0, 1, 1}, {0, 0, 1280, 720}},
        FitCase{"AboveTheTop", 1280, 720, {0, 720, 1280, 50}, {0, 0, 1280, 720}},
        FitCase{"OffAtTheFar32BitEnd", 1280, 720, {kBig, kBig, kBig, kBig}, {0, 0, 1280, 720}},
        FitCase{"ZeroWidth", 1280, 720, {10, 10, 0, 100}, {0, 0, 1280, 720}},
        FitCase{"Negative", 1280, 720, {-100, -100, 300, 300}, {0, 0, 200, 200}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(SafeAreaFit, FollowsTheScreenWhenItsSizeChanges) {
    Screen::SetSize(1280, 720);
    Screen::SetSafeArea({1200, 0, 80, 720});
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{1200, 0, 80, 720}));
    Screen::SetSize(1240, 600);  // a narrower, lower window
    // The stored request is cut again for the new size: 1240 - 1200 leaves 40 of the 80.
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{1200, 0, 40, 600}));
    Screen::SetSize(1080, 1920);  // the area is now off the screen altogether
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1080, 1920}));
    Screen::SetSize(1280, 720);  // and back
    // The full 80 returns because the earlier cuts were never written back to the request.
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{1200, 0, 80, 720}));
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1280, 720}));
    EXPECT_FALSE(Screen::requestedSafeArea().has_value());
    // This test has no fixture to clean up after it, so it restores the size by hand.
    Screen::SetSize(1080, 1920);
}

TEST(SafeAreaFit, ARectangleOfNoNumbersFitsNothing) {
    // Neither NaN nor infinity can be cut to a usable rectangle, so the result is an empty
    // optional.
    EXPECT_FALSE(FitToScreen({0, 0, std::numeric_limits<float>::quiet_NaN(), 10}, 100, 100).has_value());
    EXPECT_FALSE(FitToScreen({std::numeric_limits<float>::infinity(), 0, 10, 10}, 100, 100).has_value());
}

}  // namespace
}  // namespace engine
