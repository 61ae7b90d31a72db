/*
 * Writes a list of level indices as JSON text and reads it back, with unusable text reported as an
 * empty optional.
 */
#include "game/levels/level_list.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Vorn::Managers::Scene {

std::string LevelList::ToJson() const { return nlohmann::json{{"levels", levels}}.dump(); }

std::optional<LevelList> LevelList::FromJson(std::string_view text) {
    // The false turns exceptions off, so malformed text comes back as a discarded value that is
    // tested next.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    LevelList list;
    auto it = json.find("levels");
    // A null "levels" counts as absent: the result is an empty list, not a failure.
    if (it == json.end() || it->is_null()) return list;
    if (!it->is_array()) return std::nullopt;
    for (const auto& entry : *it) {
        if (!entry.is_number_integer()) return std::nullopt;
        auto value = entry.get<int64_t>();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        list.levels.push_back(static_cast<int32_t>(value));
    }
    return list;
}

}  // namespace Vorn::Managers::Scene
