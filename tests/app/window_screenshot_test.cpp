// A picture of a frame of the real window on a display: written at the window's size, the run then ends
// with success.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vellox_process.h"
#include "window_process.h"

namespace {

using app_test::BackgroundGame;
using app_test::CliTest;
using app_test::Xvfb;

// The numbers passed on the command line come back in the checks on the picture: 120 wide and 200
// high.
TEST_F(CliTest, APictureOfTheWindowOnADisplayHasItsSizeAndDecodes) {
    Xvfb display;
    if (!display.running()) GTEST_SKIP() << "Xvfb and xdotool are needed for the window tests";
    // The picture and the log both go straight into this folder, so it is made before the game
    // starts.
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path shot = dataDir / "window.png";
    BackgroundGame game(display.display(),
                        {"--width", "120", "--height", "200", "--at-frame", "20", "--screenshot",
                         shot.string(), "--data-dir", (dataDir / "data").string()},
                        dataDir / "game.log");
    // The picture is read back only after the process has ended, so it cannot be met half written.
    ASSERT_EQ(game.WaitExit(30.0), 0) << game.Output();
    EXPECT_NE(game.Output().find("on the x11 driver"), std::string::npos) << game.Output();
    int width = 0, height = 0, channels = 0;
    // The last argument asks stb_image for four channels whatever the file stores, so index 3
    // below is the alpha of the first pixel.
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "the file does not decode as a picture";
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 200);
    // 255 is full opacity. A picture stored without alpha gives it too, because stb_image fills
    // the added channel with 255.
    EXPECT_EQ(pixels[3], 255);
    stbi_image_free(pixels);
}

}  // namespace
