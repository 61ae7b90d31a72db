/*
 * Creates textures of one colour and converts single pixels between float colours and the four
 * bytes stored for each. Solid sizes the buffer first, since SetPixel checks only width and height
 * before it writes through a raw pointer.
 */
#include "engine/render/texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"

namespace engine {

namespace {

uint8_t ToByte(float value) {
    // Written as a negation so that NaN also ends up as 0 and never reaches lround.
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(value * 255.0f));
}

}  // namespace

Texture Texture::Solid(std::string name, int width, int height, Color color) {
    if (width < 1 || height < 1) {
        throw ArgumentError(fmt::format("texture '{}' needs a size of at least 1x1 (got {}x{})", name, width, height));
    }
    Texture texture;
    texture.name = std::move(name);
    texture.width = width;
    texture.height = height;
    // Widened before multiplying, so a large texture does not overflow int.
    texture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) texture.SetPixel(x, y, color);
    }
    return texture;
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw ArgumentError(fmt::format("pixel ({}, {}) is outside texture '{}' of {}x{}", x, y, name, width, height));
    }
    // Rows are packed without padding: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    uint8_t* p = pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw ArgumentError(fmt::format("pixel ({}, {}) is outside texture '{}' of {}x{}", x, y, name, width, height));
    }
    const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

}  // namespace engine
