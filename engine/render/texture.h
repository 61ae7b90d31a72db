#pragma once
// Texture: RGBA8 pixels made by our code (the road's asphalt, the particles' soft disc, the sprites).
// Rows run from the bottom up, as texture coordinates do (v = 0 is the first row). Immutable once
// shared; the renderer uploads each texture once and frees it when the last holder lets go.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/color.h"

namespace engine {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Nearest };

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4, RGBA8, rows bottom up
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = true;

    // An opaque texture of one colour (ArgumentError for a size below 1).
    static Texture Solid(std::string name, int width, int height, Color color);

    size_t byteSize() const { return pixels.size(); }
    // ArgumentError outside the texture.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace engine
