#include "engine/platform/png_file.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/errors.h"

namespace {

TEST(PngFile, WritesPixelsThatDecodeAsTheyWereGivenTopRowFirst) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vellox-png-" + std::to_string(getpid()) + ".png");
    // 2 x 3: the top row red, the bottom row blue.
    std::vector<uint8_t> rgba(2 * 3 * 4, 0);
    for (int x = 0; x < 2; ++x) {
        rgba[size_t(x) * 4 + 0] = 255;
        rgba[size_t(x) * 4 + 3] = 255;
        rgba[(2 * 2 + size_t(x)) * 4 + 2] = 255;
        rgba[(2 * 2 + size_t(x)) * 4 + 3] = 255;
    }
    engine::WritePng(file, 2, 3, rgba);
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded = stbi_load(file.c_str(), &width, &height, &channels, 4);
    std::filesystem::remove(file);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + rgba.size()), rgba);
    stbi_image_free(decoded);
}

TEST(PngFile, RefusesPixelsOfTheWrongSizeAndFilesThatCannotBeWritten) {
    EXPECT_THROW(engine::WritePng("unused.png", 2, 2, std::vector<uint8_t>(3)), engine::ArgumentError);
    EXPECT_THROW(engine::WritePng("unused.png", 0, 2, {}), engine::ArgumentError);
    EXPECT_THROW(engine::WritePng("/nonexistent-folder/shot.png", 1, 1, std::vector<uint8_t>(4)),
                 engine::InvalidOperationError);
}

}  // namespace
