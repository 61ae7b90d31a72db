/*
 * Static front for the scene system owned by the current application: calls are forwarded there
 * and no state is kept here. Names and paths are resolved to a loaded instance before an unload is
 * passed on. Scenes go back to callers as Ref handles, which read as none once the scene is
 * destroyed.
 */
#include "engine/core/scene_manager.h"

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/scene_system.h"

namespace engine {

namespace {
SceneSystem& Scenes() { return Application::Checked().scenes(); }
}  // namespace

void SceneManager::Register(std::string name, std::string path, SceneBuilder builder) {
    Scenes().Register(std::move(name), std::move(path), std::move(builder));
}

bool SceneManager::HasBuilder(std::string_view nameOrPath) { return Scenes().HasBuilder(nameOrPath); }

Ref<Scene> SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    return Scenes().Load(nameOrPath, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    return Scenes().LoadAsync(nameOrPath, mode);
}

bool SceneManager::UnloadScene(std::string_view nameOrPath) {
    // When nothing matches, FindLoaded gives nullptr and Unload answers false.
    return Scenes().Unload(Scenes().FindLoaded(nameOrPath));
}

bool SceneManager::UnloadScene(const Ref<Scene>& scene) { return Scenes().Unload(scene.Get()); }

AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view nameOrPath) {
    // Passes over instances already waiting to be unloaded: with two copies of "Level" loaded, two
    // calls in a row queue both copies instead of the first one twice.
    return Scenes().UnloadAsync(Scenes().FindLoaded(nameOrPath, true), nameOrPath);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const Ref<Scene>& scene) {
    Scene* target = scene.Get();
    // The name is only needed for the log message, and a none handle has no scene to ask for it.
    return Scenes().UnloadAsync(target, target ? target->name() : "<none>");
}

// Can be asked without an application, in which case the handle is none; sceneCount likewise
// answers 0.
Ref<Scene> SceneManager::GetActiveScene() {
    Application* app = Application::Current();
    return app ? Ref<Scene>(app->scenes().active()) : Ref<Scene>();
}

bool SceneManager::SetActiveScene(const Ref<Scene>& scene) { return Scenes().SetActive(scene.Get()); }

int SceneManager::sceneCount() {
    Application* app = Application::Current();
    return app ? static_cast<int>(app->scenes().LoadedScenes().size()) : 0;
}

// Indices follow load order and shift down when an earlier scene is unloaded.
Ref<Scene> SceneManager::GetSceneAt(int index) {
    const auto& scenes = Scenes().LoadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) {
        throw IndexError(fmt::format("scene {} does not exist ({} loaded)", index, scenes.size()));
    }
    return scenes[index];
}

// Compares names only, unlike the lookups for unloading, which also accept a path. The earliest
// loaded match wins.
Ref<Scene> SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* scene : Scenes().LoadedScenes()) {
        if (scene->name() == name) return scene;
    }
    return {};
}

Ref<Scene> SceneManager::GetSceneByPath(std::string_view path) {
    for (Scene* scene : Scenes().LoadedScenes()) {
        if (scene->path() == path) return scene;
    }
    return {};
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    Scenes().MoveToScene(object, scene);
}

Signal<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return Scenes().sceneLoaded; }
Signal<Scene&>& SceneManager::sceneUnloaded() { return Scenes().sceneUnloaded; }
Signal<Scene*, Scene*>& SceneManager::activeSceneChanged() { return Scenes().activeSceneChanged; }

}  // namespace engine
