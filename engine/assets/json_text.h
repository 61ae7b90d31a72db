#pragma once
// Strict JSON reading for designer data: syntax errors give the file, line and column, and a key
// written twice in one object is an error instead of the last one silently winning.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// `source` names the text in errors ("assets/levels/tutorial_1.json"). Throws ArgumentError.
nlohmann::json ParseJsonText(std::string_view text, std::string_view source);
nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string_view source);

}  // namespace engine
