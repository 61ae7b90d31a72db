#include "game/levels/scene_unloader.h"

#include "engine/core/scene_manager.h"
#include "engine/sched/coroutine.h"
#include "engine/sched/coroutines.h"

namespace Vorn::Managers::Scene {

namespace {

engine::Coroutine BootScenes() {
    bool managerPresent = false;
    int index = 0;
    int remaining = engine::SceneManager::sceneCount();
    // Each scene that was loaded when the walk began is looked at once; an unloaded one moves the
    // following scenes down by one, so the index stays.
    for (int seen = 0; seen < remaining; ++seen) {
        engine::Ref<engine::Scene> scene = engine::SceneManager::GetSceneAt(index);
        const std::string& name = scene->name();
        if (name == "EmptyScene") {
            ++index;
        } else if (name == "ManagerScene") {
            ++index;
            managerPresent = true;
        } else {
            engine::AsyncOperationPtr unload = engine::SceneManager::UnloadSceneAsync(scene);
            while (!unload->isDone()) co_await engine::NextFrame{};
        }
    }
    // The registry boots when its scene arrives; running its initialisation a second time here would
    // stop on its own duplicate keys and leave the boot scene behind.
    if (!managerPresent) {
        engine::AsyncOperationPtr load =
            engine::SceneManager::LoadSceneAsync("ManagerScene", engine::LoadSceneMode::Additive);
        while (!load->isDone()) co_await engine::NextFrame{};
    }
    engine::SceneManager::UnloadSceneAsync("EmptyScene");
}

}  // namespace

void SceneUnloader::Start() {
    // Not bound to this object: the sequence outlives the boot scene it removes at its end.
    engine::StartCoroutine(BootScenes());
}

}  // namespace Vorn::Managers::Scene
