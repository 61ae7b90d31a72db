/*
 * Checks how a window size is worked out from the requested sides and the usable display area,
 * without opening a window. Two given sides are taken as they are; with one, the other follows
 * from 9:16; with none, the display decides.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/sdl_gl_window.h"

namespace {

// A side left empty was not asked for. A usable area of 0 x 0 means that the display is unknown.
struct SizeCase {
    std::optional<int> width;
    std::optional<int> height;
    int usableWidth;
    int usableHeight;
    int expectedWidth;
    int expectedHeight;
};

class WindowSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WindowSize, ResolvesToPortraitUnlessBothSidesAreGiven) {
    const SizeCase& c = GetParam();
    engine::WindowSettings settings;
    settings.width = c.width;
    settings.height = c.height;
    int width = 0;
    int height = 0;
    engine::SdlGlWindow::ResolveSize(settings, c.usableWidth, c.usableHeight, width, height);
    EXPECT_EQ(width, c.expectedWidth);
    EXPECT_EQ(height, c.expectedHeight);
}

// For 1920 x 1080, 85% of 1080 is 918, and 918 * 9 / 16 = 516.4 becomes 516. At 400 x 2000, a
// height of 1700 would need 956 across, so the width stays 400 and the height is 400 * 16 / 9 =
// 711.
INSTANTIATE_TEST_SUITE_P(Cases, WindowSize,
                         ::testing::Values(
                             // Unknown display: the phone's own 540 x 960.
                             SizeCase{std::nullopt, std::nullopt, 0, 0, 540, 960},
                             // 85% of the usable height, 9:16 (rounded down).
                             SizeCase{std::nullopt, std::nullopt, 1920, 1080, 516, 918},
                             SizeCase{std::nullopt, std::nullopt, 1280, 1024, 489, 870},
                             // A narrow, tall display: the width bounds it.
                             SizeCase{std::nullopt, std::nullopt, 400, 2000, 400, 711},
                             SizeCase{640, 480, 1920, 1080, 640, 480},
                             SizeCase{360, std::nullopt, 1920, 1080, 360, 640},
                             SizeCase{std::nullopt, 320, 1920, 1080, 180, 320}));

}  // namespace
