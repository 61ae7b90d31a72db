/*
 * Copies the designer's list of keyed templates into a map, so that GetTemplate needs no search
 * through the list; until Initialize has run, lookups find nothing.
 */
#include "game/core/asset_manager.h"

namespace Vorn::Managers {

void AssetManager::Initialize() {
    for (const auto& record : templateData) {
        if (!templateObjects.emplace(record.key, record.value).second) {
            throw engine::KeyError("an item with the key '" + record.key + "' has already been added");
        }
    }
}

engine::Template AssetManager::GetTemplate(std::string_view key) const {
    auto it = templateObjects.find(key);
    return it == templateObjects.end() ? engine::Template{} : it->second;
}

}  // namespace Vorn::Managers
