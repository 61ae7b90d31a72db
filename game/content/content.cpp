#include "game/content/content.h"

#include "engine/core/scene_manager.h"

namespace game::content {

void RegisterAll() {
    // The boot scene starts empty; the game's managers join it as they are built.
    engine::SceneManager::Register(kBootScene, "Scenes/EmptyScene", [](engine::Scene&) {});
}

}  // namespace game::content
