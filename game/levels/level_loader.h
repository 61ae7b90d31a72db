#pragma once
// LevelLoader: the one job of "LevelLoaderScene": when it arrives, it has the level manager choose and
// load the next level or map, and one second later it takes its own scene away.
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/scene_manager.h"
#include "game/levels/scene_reference.h"

namespace Vorn::Managers {
class LevelManager;
}

namespace Vorn::Managers::Scene {

class LevelLoader : public engine::Behaviour {
public:
    Vorn::Managers::LevelManager* levelManager = nullptr;  // owned by the asset database

    // Loads the scene asynchronously and calls `callback` once it has loaded, or `refused` with the
    // reason when it cannot be built. The callbacks belong to the load, not to this loader: they still
    // run when the loader's own scene is gone by then.
    void LoadLevel(const Vorn::Utility::SceneReference& levelScene, engine::LoadSceneMode mode,
                   std::function<void()> callback, std::function<void(const std::string&)> refused = {});
    // One second of game time from now, unloads the loader's scene and raises LoadSceneFinish.
    void UnloadLevel();

protected:
    void Awake() override;
};

}  // namespace Vorn::Managers::Scene
