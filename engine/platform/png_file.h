#pragma once
// Picture files: RGBA8 pixels, rows from the top down, written as PNG.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// InvalidOperationError naming the file when it cannot be written; ArgumentError when the pixels do not
// fill width × height.
void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
