/*
 * Loads one scene chosen by the stored counter, going round the list: with three names a counter
 * of 4 gives position 1, and without a stored counter the first name is used.
 */
#include "game/levels/scene_loader.h"

#include "engine/core/errors.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"

namespace Vorn::Utility {

void SceneLoader::Start() {
    if (sceneNames.empty()) throw engine::IndexError("the scene loader has no scene names");
    size_t position = 0;
    if (engine::Prefs::HasKey("Level")) {
        position = static_cast<size_t>(engine::Prefs::GetInt("Level") % static_cast<int32_t>(sceneNames.size()));
    }
    engine::SceneManager::LoadSceneAsync(sceneNames.at(position), engine::LoadSceneMode::Single);
}

}  // namespace Vorn::Utility
