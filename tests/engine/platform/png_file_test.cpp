/*
 * Writes small pictures as PNG and reads them back with stb_image, an independent decoder, so that
 * a mistake in the writer can't cancel itself out. Both ways of writing are covered: WritePng,
 * which leaves the caller's pixels alone, and WritePngInPlace, which works inside the caller's
 * buffer. File names carry the process id to keep test processes running side by side apart.
 */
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
        // Row 2 starts at pixel 2 * 2 = 4, which is byte 16. The middle row stays all zero, and
        // the differing outer rows would give away a flipped picture.
        rgba[(2 * 2 + size_t(x)) * 4 + 2] = 255;
        rgba[(2 * 2 + size_t(x)) * 4 + 3] = 255;
    }
    engine::WritePng(file, 2, 3, rgba);
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded = stbi_load(file.c_str(), &width, &height, &channels, 4);
    // Removed before the first assertion, so a failing test leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + rgba.size()), rgba);
    stbi_image_free(decoded);
}

// Decodes the file (gone after) as RGBA; empty when it does not decode.
std::vector<uint8_t> Decode(const std::filesystem::path& file, int& width, int& height) {
    int channels = 0;
    unsigned char* decoded = stbi_load(file.c_str(), &width, &height, &channels, 4);
    std::filesystem::remove(file);
    if (!decoded) return {};
    std::vector<uint8_t> out(decoded, decoded + size_t(width) * size_t(height) * 4);
    stbi_image_free(decoded);
    return out;
}

TEST(PngFile, APictureWrittenInItsOwnStorageDecodesExactlyAndNeedsNoMoreRoomThanReserved) {
    // Flat runs, gradients across and down, noise and transparency: every row filter gets its turn.
    constexpr int kWidth = 97, kHeight = 61;
    std::vector<uint8_t> rgba;
    // PNG puts one filter byte before each row, so the buffer needs 97 * 61 * 4 = 23668 bytes of
    // pixels and 61 more. Without the spare room the vector would have to move to new storage.
    rgba.reserve(size_t(kWidth) * kHeight * 4 + kHeight);
    // A fixed seed gives the same picture on each run.
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const bool flat = y < 10, across = y < 30, down = y < 45;
            // Rows 0 to 9 are flat, 10 to 29 change across, 30 to 44 change down and the rest are
            // noise.
            rgba.push_back(flat ? 40 : across ? uint8_t(x * 2) : down ? uint8_t(y * 4) : uint8_t(noise >> 24));
            rgba.push_back(flat ? 200 : uint8_t(x + y));
            rgba.push_back(uint8_t(noise >> 16) & (down ? 0x03 : 0xFF));
            rgba.push_back(uint8_t(255 - (x % 7) * 30));
        }
    }
    // Kept for the comparison, because writing in place overwrites the pixels.
    const std::vector<uint8_t> given = rgba;
    const uint8_t* storage = rgba.data();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vellox-png-in-place-" + std::to_string(getpid()) + ".png");
    engine::WritePngInPlace(file, kWidth, kHeight, rgba);
    EXPECT_EQ(rgba.data(), storage) << "filtered where it lay, not in new storage";
    int width = 0, height = 0;
    const std::vector<uint8_t> decoded = Decode(file, width, height);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(decoded, given);

    // The copying form writes the same file from pixels it leaves alone.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("vellox-png-copy-" + std::to_string(getpid()) + ".png");
    engine::WritePng(copy, kWidth, kHeight, given);
    EXPECT_EQ(Decode(copy, width, height), given);
}

TEST(PngFile, RefusesPixelsOfTheWrongSizeAndFilesThatCannotBeWritten) {
    // 2 x 2 pixels need 16 bytes. The next case has a buffer that fits its zero area, so there the
    // width itself is refused.
    EXPECT_THROW(engine::WritePng("unused.png", 2, 2, std::vector<uint8_t>(3)), engine::ArgumentError);
    EXPECT_THROW(engine::WritePng("unused.png", 0, 2, {}), engine::ArgumentError);
    // Size and pixels agree here, which leaves the folder as the reason to fail.
    EXPECT_THROW(engine::WritePng("/nonexistent-folder/shot.png", 1, 1, std::vector<uint8_t>(4)),
                 engine::InvalidOperationError);
}

}  // namespace
