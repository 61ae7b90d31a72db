#include "engine/platform/png_file.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/errors.h"

// stb_image_write's deflate, which its PNG writer uses: exported by the library, declared only in
// its implementation part.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace engine {

namespace {

constexpr size_t kChannels = 4;

void CheckSize(int width, int height, size_t bytes) {
    if (width <= 0 || height <= 0 || bytes != size_t(width) * size_t(height) * kChannels) {
        throw ArgumentError(fmt::format("a {}x{} picture needs {} bytes of RGBA, not {}", width, height,
                                        int64_t(width) * height * 4, bytes));
    }
}

uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian(uint8_t* out, uint32_t value) {
    out[0] = uint8_t(value >> 24), out[1] = uint8_t(value >> 16), out[2] = uint8_t(value >> 8), out[3] = uint8_t(value);
}

bool WriteChunk(std::FILE* file, const char type[4], const uint8_t* data, size_t size) {
    uint8_t head[8];
    PutBigEndian(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uint32_t crc = Crc32(0, head + 4, 4);
    if (size > 0) crc = Crc32(crc, data, size);
    uint8_t tail[4];
    PutBigEndian(tail, crc);
    return std::fwrite(head, 1, 8, file) == 8 && (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// One of PNG's five row filters, from the raw row and the raw row above (none for the first).
void FilterRow(int type, const uint8_t* row, const uint8_t* above, size_t size, uint8_t* out) {
    for (size_t i = 0; i < size; ++i) {
        const int a = i >= kChannels ? row[i - kChannels] : 0;
        const int b = above ? above[i] : 0;
        const int c = above && i >= kChannels ? above[i - kChannels] : 0;
        int predicted = 0;
        switch (type) {
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            case 3: predicted = (a + b) >> 1; break;
            case 4: predicted = Paeth(a, b, c); break;
            default: break;
        }
        out[i] = uint8_t(row[i] - predicted);
    }
}

// The usual choice: the filter whose bytes, read as signed, sum smallest in size.
long FilteredCost(const uint8_t* filtered, size_t size) {
    long cost = 0;
    for (size_t i = 0; i < size; ++i) cost += std::abs(int(int8_t(filtered[i])));
    return cost;
}

}  // namespace

void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    CheckSize(width, height, rgba.size());
    std::vector<uint8_t> work;
    work.reserve(rgba.size() + size_t(height));
    work.assign(rgba.begin(), rgba.end());
    WritePngInPlace(file, width, height, work);
}

void WritePngInPlace(const std::filesystem::path& file, int width, int height, std::vector<uint8_t>& rgba) {
    CheckSize(width, height, rgba.size());
    const size_t row = size_t(width) * kChannels;
    const size_t filteredRow = row + 1;  // each row starts with its filter's byte
    const size_t rows = size_t(height);
    rgba.resize(filteredRow * rows);
    uint8_t* data = rgba.data();
    // Each row one byte further than the one above it; the last first, so that none is overwritten
    // before it has moved.
    for (size_t y = rows; y-- > 0;) std::memmove(data + y * filteredRow + 1, data + y * row, row);
    // From the bottom up as well: a row is filtered against the raw row above, which is still raw.
    std::vector<uint8_t> trial(row), best(row);
    for (size_t y = rows; y-- > 0;) {
        uint8_t* raw = data + y * filteredRow + 1;
        const uint8_t* above = y > 0 ? data + (y - 1) * filteredRow + 1 : nullptr;
        int bestType = 0;
        long bestCost = -1;
        for (int type = 0; type < 5; ++type) {
            FilterRow(type, raw, above, row, trial.data());
            const long cost = FilteredCost(trial.data(), row);
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestType = type;
                best.swap(trial);
            }
        }
        raw[-1] = uint8_t(bestType);
        std::memcpy(raw, best.data(), row);
    }

    int zlibSize = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> zlib(
        stbi_zlib_compress(data, static_cast<int>(rgba.size()), &zlibSize, stbi_write_png_compression_level),
        &std::free);
    if (!zlib) throw InvalidOperationError(fmt::format("the picture '{}' could not be compressed", file.string()));

    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[13];
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;   // bits per channel
    header[9] = 6;   // RGBA
    header[10] = 0;  // deflate
    header[11] = 0;  // the five row filters
    header[12] = 0;  // not interlaced
    std::FILE* out = std::fopen(file.c_str(), "wb");
    bool written = out != nullptr && std::fwrite(kSignature, 1, sizeof kSignature, out) == sizeof kSignature &&
                   WriteChunk(out, "IHDR", header, sizeof header) &&
                   WriteChunk(out, "IDAT", zlib.get(), size_t(zlibSize)) && WriteChunk(out, "IEND", nullptr, 0);
    if (out && std::fclose(out) != 0) written = false;
    if (!written) throw InvalidOperationError(fmt::format("the picture '{}' could not be written", file.string()));
}

}  // namespace engine
