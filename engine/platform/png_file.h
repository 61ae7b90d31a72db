#pragma once
// Picture files: RGBA8 pixels, rows from the top down, written as PNG.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// InvalidOperationError naming the file when it cannot be written; ArgumentError when the pixels do not
// fill width × height.
void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

// The same, filtering the rows inside `rgba`'s own storage, which is left holding them filtered (one
// byte longer a row): a picture of the window is megabytes, and this way it is held once while it is
// written. Reserve width × height × 4 + height bytes beforehand and nothing of its size is allocated.
void WritePngInPlace(const std::filesystem::path& file, int width, int height, std::vector<uint8_t>& rgba);

}  // namespace engine
