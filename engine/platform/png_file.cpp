#include "engine/platform/png_file.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include "engine/core/errors.h"

namespace engine {

void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        throw ArgumentError(fmt::format("a {}x{} picture needs {} bytes of RGBA, not {}", width, height,
                                        int64_t(width) * height * 4, rgba.size()));
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        throw InvalidOperationError(fmt::format("the picture '{}' could not be written", file.string()));
    }
}

}  // namespace engine
