// Pictures of frames through the real executable, on SDL's offscreen driver: no X server is needed.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/gl/gl_renderer.h"
#include "stored_progress.h"
#include "vellox_process.h"
#include "window_process.h"

namespace {

using app_test::CliTest;
using app_test::ReadFile;
using app_test::RunWithoutDisplay;
using app_test::WindowRun;

// Runs the game to its end with no display in the environment, has it save a picture of a chosen
// frame, and checks the decoded pixels, the raw file bytes or the text the run printed. The
// picture and the game's data folder both lie in the test's own folder, so progress stored there
// before a run is what that run opens, and two runs in one test share it. The exit status is
// checked before the picture is decoded, so a failed run shows its output.
struct Picture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    // Four bytes per pixel, rows from the top. In a picture 120 wide, (60, 100) starts at byte
    // (100 * 120 + 60) * 4 = 48240. Nothing is range-checked, so the picture must have decoded and
    // the point must lie inside it.
    const unsigned char* At(int x, int y) const { return pixels.get() + (size_t(y) * width + x) * 4; }
};

Picture Decode(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    // Asking for 4 channels gives RGBA whatever the file stores; a file without alpha comes out
    // with 255 there. A failed load leaves the pointer null, which the tests assert on before
    // reading pixels.
    picture.pixels.reset(stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4));
    return picture;
}

class WindowPicture : public CliTest {
protected:
    // The arguments are pasted into a shell command as they are, so they must already be separate
    // shell words.
    WindowRun Shoot(const std::string& name, const std::string& arguments) {
        return RunWithoutDisplay("--data-dir " + (dataDir / "data").string() + " --screenshot " +
                                 (dataDir / name).string() + " " + arguments);
    }
};

// The label becomes the end of the test's name, so it must be unique and hold just letters, digits
// or underscores.
struct PictureCase {
    const char* label;
    const char* arguments;
    int width;
    int height;
};

class PictureSizes : public WindowPicture, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureSizes, APictureOfTheAskedSizeDecodesOpaque) {
    const PictureCase& c = GetParam();
    WindowRun run = Shoot("shot.png", c.arguments);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("offscreen driver"), std::string::npos) << run.output;
    Picture picture = Decode(dataDir / "shot.png");
    ASSERT_TRUE(picture.pixels) << "the file does not decode as a picture";
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    // The first frames are the loading screen over the sky: drawn everywhere, opaque, never blank.
    for (auto [x, y] : {std::pair{0, 0}, {c.width / 2, c.height / 2}, {c.width - 1, c.height - 1}}) {
        const unsigned char* p = picture.At(x, y);
        EXPECT_GT(p[0] + p[1] + p[2], 30) << x << "," << y;
        EXPECT_EQ(p[3], 255) << x << "," << y;
    }
}

// The third case gives a width alone: 90 * 16 / 9 = 160. The last shows that a headless run still
// takes its picture through the offscreen driver.
INSTANTIATE_TEST_SUITE_P(
    Offscreen, PictureSizes,
    ::testing::Values(PictureCase{"AskedSize", "--width 120 --height 200 --at-frame 3", 120, 200},
                      PictureCase{"PortraitDefault", "--at-frame 2", 540, 960},
                      PictureCase{"OneSideKeepsNineBySixteen", "--width 90 --at-frame 2", 90, 160},
                      PictureCase{"Headless", "--headless --width 64 --height 100 --at-frame 3", 64, 100}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.label); });

TEST_F(WindowPicture, TheSkyIsTheLoadedLevelsOwn) {
    // The second level, whose sky runs from #FBE3C0 at the horizon to #86B9F0 overhead in its file; the
    // default sky (#7EC8F2) lies outside that range.
    app_test::SeedStore(dataDir / "data", 1, R"({"levels":[0,1,2,3,4,5,6,7]})");
    // The stored counter 1 picks entry 1 of the stored order, which is level index 1, the second
    // level. It must have loaded by frame 60 for its sky to be in the picture.
    WindowRun run = Shoot("shot.png", "--headless --width 36 --height 64 --at-frame 60");
    ASSERT_EQ(run.status, 0) << run.output;
    Picture picture = Decode(dataDir / "shot.png");
    ASSERT_TRUE(picture.pixels);
    const unsigned char* p = picture.At(18, 0);
    const int horizon[3] = {0xFB, 0xE3, 0xC0};
    const int overhead[3] = {0x86, 0xB9, 0xF0};
    // The two colours are ordered per channel, since red falls towards the top of the sky while
    // blue rises. Red is what rules out the default sky: its 0x7E (126) is below 0x86 - 2 = 132,
    // while its green and blue would pass.
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(p[c], std::min(horizon[c], overhead[c]) - 2) << "channel " << c;
        EXPECT_LE(p[c], std::max(horizon[c], overhead[c]) + 2) << "channel " << c;
    }
}

TEST_F(WindowPicture, TheSameSeedGivesTheSamePictureOnTheVirtualClock) {
    const std::string arguments = "--headless --autopilot --seed 11 --width 72 --height 128 --at-frame 30";
    WindowRun first = Shoot("a.png", arguments);
    WindowRun second = Shoot("b.png", arguments);
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    const std::string a = ReadFile(dataDir / "a.png");
    // A missing file reads as an empty string, so without this check two missing pictures would
    // count as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadFile(dataDir / "b.png"));
    EXPECT_NE(first.output.find("virtual clock"), std::string::npos) << first.output;
}

TEST_F(WindowPicture, FrameStatisticsCountTheFramesDrawn) {
    WindowRun run = Shoot("shot.png", "--headless --width 40 --height 72 --at-frame 12 --frame-stats");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("frames drawn: 12; frame CPU time: median "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("99th percentile"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("time between swaps"), std::string::npos) << run.output;
}

TEST_F(WindowPicture, APictureThatCannotBeWrittenFailsTheRun) {
    WindowRun run = RunWithoutDisplay("--data-dir " + (dataDir / "data").string() + " --screenshot " +
                                      (dataDir / "missing" / "shot.png").string() +
                                      " --headless --width 40 --height 72 --at-frame 2");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("could not be written"), std::string::npos) << run.output;
}

TEST_F(WindowPicture, WithoutADisplayOrAPictureTheGameSaysSoAndRunsHeadless) {
    // Neither --headless nor --screenshot is given, so the game has to fall back by itself. The
    // time limit matters because the helper reads output until the process ends.
    WindowRun run = RunWithoutDisplay("--data-dir " + (dataDir / "data").string() + " --max-seconds 1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("no display found; running headless"), std::string::npos) << run.output;
}

}  // namespace
