#pragma once
// LevelList: the order in which level scenes are played, persisted as the JSON text {"levels":[0,1,2]}.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Managers::Scene {

class LevelList {
public:
    std::vector<int32_t> levels;

    // Compact JSON with no blanks: {"levels":[3,1,2]}.
    std::string ToJson() const;
    // Any JSON object whose "levels" is an array of 32-bit integers (an absent "levels" reads as an
    // empty list); nothing for any other text.
    static std::optional<LevelList> FromJson(std::string_view text);
};

}  // namespace Vorn::Managers::Scene
