/*
 * Starts the level manager when the loader wakes, and carries out the scene loads that the manager
 * then asks for. Control goes from Awake into the manager's Initialize, which comes back to the
 * loader it finds in the scenes through LoadLevel and then UnloadLevel.
 */
#include "game/levels/level_loader.h"

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/sched/coroutine.h"
#include "engine/sched/coroutines.h"
#include "game/events/event_runner.h"
#include "game/levels/level_manager.h"

namespace Vorn::Managers::Scene {

void LevelLoader::Awake() {
    if (!levelManager) throw engine::NullReferenceError("the level loader has no level manager");
    levelManager->Initialize();
}

void LevelLoader::LoadLevel(const Vorn::Utility::SceneReference& levelScene, engine::LoadSceneMode mode,
                            std::function<void()> callback, std::function<void(const std::string&)> refused) {
    engine::AsyncOperationPtr load = engine::SceneManager::LoadSceneAsync(levelScene.ScenePath(), mode);
    if (callback) load->OnCompleted([callback = std::move(callback)](engine::AsyncOperation&) { callback(); });
    if (refused) {
        load->OnRefused([refused = std::move(refused)](engine::AsyncOperation& op) { refused(op.refusal()); });
    }
}

namespace {
// The parameter is copied into the coroutine, so it stays valid across the wait. The unload is
// started but not awaited: LoadSceneFinish does not mean that the scene is already gone.
engine::Coroutine SelfUnload(engine::Ref<engine::Scene> own) {
    co_await engine::WaitForSeconds{1.0f};
    engine::SceneManager::UnloadSceneAsync(own);
    Events::EventRunner::LoadSceneFinish();
}
}  // namespace

void LevelLoader::UnloadLevel() {
    // The instance of this loader, not whichever loader scene is loaded first when the second is over.
    StartCoroutine(SelfUnload(engine::Ref<engine::Scene>(gameObject().scene())));
}

}  // namespace Vorn::Managers::Scene
