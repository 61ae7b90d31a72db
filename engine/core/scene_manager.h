#pragma once
// SceneManager: loading and unloading scenes by name or path, the active scene, and scene events.
// Scenes are made by builders registered under a name and a path.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/signal.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene&)>;

// The progress of an asynchronous load or unload. It completes at the start of a later frame, in the
// order operations were asked for; an operation that was refused never completes.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // The scene loaded (or being unloaded); none until a load is done.
    Ref<Scene> scene() const { return scene_; }
    // Called once when the operation completes; at once when it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    // A refused operation never completes; this says why (an unknown scene, a builder that failed).
    bool isRefused() const { return !refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }
    // Called once when the operation is refused; at once when it already was. Lets a waiter go on
    // with something else instead of waiting for good.
    void OnRefused(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneSystem;
    bool done_ = false;
    Ref<Scene> scene_;
    std::string refusal_;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
    std::vector<std::function<void(AsyncOperation&)>> refused_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

class SceneManager {
public:
    static void Register(std::string name, std::string path, SceneBuilder builder);
    static bool HasBuilder(std::string_view nameOrPath);

    // Builds the scene now. Single mode unloads every other scene first.
    static Ref<Scene> LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(std::string_view nameOrPath,
                                            LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded instance with that name or path (or the given instance). Its objects
    // are destroyed at once between callbacks, or at the end of the frame when asked from a callback.
    static bool UnloadScene(std::string_view nameOrPath);
    static bool UnloadScene(const Ref<Scene>& scene);
    // The instance is chosen now: a scene of the same name loaded later is not affected.
    static AsyncOperationPtr UnloadSceneAsync(std::string_view nameOrPath);
    static AsyncOperationPtr UnloadSceneAsync(const Ref<Scene>& scene);

    static Ref<Scene> GetActiveScene();
    static bool SetActiveScene(const Ref<Scene>& scene);
    static int sceneCount();
    static Ref<Scene> GetSceneAt(int index);  // IndexError when out of range
    static Ref<Scene> GetSceneByName(std::string_view name);
    static Ref<Scene> GetSceneByPath(std::string_view path);
    // Moves a root object (and its subtree) into another loaded scene.
    static void MoveGameObjectToScene(GameObject& object, Scene& scene);

    static Signal<Scene&, LoadSceneMode>& sceneLoaded();
    static Signal<Scene&>& sceneUnloaded();
    static Signal<Scene*, Scene*>& activeSceneChanged();
};

}  // namespace engine
