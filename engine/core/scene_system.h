#pragma once
// The state behind SceneManager, owned by the Application.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_manager.h"

namespace engine {

class SceneSystem {
public:
    SceneSystem();
    ~SceneSystem();

    void Register(std::string name, std::string path, SceneBuilder builder);
    bool HasBuilder(std::string_view nameOrPath) const;

    Ref<Scene> Load(std::string_view nameOrPath, LoadSceneMode mode);
    AsyncOperationPtr LoadAsync(std::string_view nameOrPath, LoadSceneMode mode);
    bool Unload(Scene* scene);
    AsyncOperationPtr UnloadAsync(Scene* scene, std::string_view askedFor);

    Scene* active() const;
    bool SetActive(Scene* scene);
    const std::vector<Scene*>& LoadedScenes() const { return loadedView_; }
    // The first loaded instance; optionally passing over instances that already wait to be unloaded.
    Scene* FindLoaded(std::string_view nameOrPath, bool skipPendingUnloads = false) const;
    bool IsUnloadPending(const Scene* scene) const;
    void MoveToScene(GameObject& object, Scene& scene);

    // Completes the operations asked for before `frame`, in order.
    void Advance(uint64_t frame);
    // Frees scenes unloaded during the frame.
    void DestroyUnloaded();
    void UnloadAllNow();

    Signal<Scene&, LoadSceneMode> sceneLoaded;
    Signal<Scene&> sceneUnloaded;
    Signal<Scene*, Scene*> activeSceneChanged;

private:
    struct Entry {
        std::string name;
        std::string path;
        SceneBuilder builder;
    };
    struct Pending {
        AsyncOperationPtr operation;
        uint64_t frame;
        const Entry* load;  // null for an unload
        LoadSceneMode mode;
        Ref<Scene> unload;
    };
    const Entry* FindEntry(std::string_view nameOrPath) const;
    // The loaded scene, or nullptr when its builder failed (then `failure` says why, when given).
    Scene* Build(const Entry& entry, LoadSceneMode mode, std::string* failure = nullptr);
    void Detach(Scene& scene);
    void Free(std::unique_ptr<Scene> scene);
    void RefreshView();
    static void Complete(AsyncOperation& operation, Scene* scene);
    static void Refuse(AsyncOperation& operation, std::string reason);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<Scene*> loadedView_;
    std::vector<std::unique_ptr<Scene>> unloaded_;
    std::deque<Pending> pending_;
    Scene* active_ = nullptr;
    uint64_t loadSequence_ = 0;
};

}  // namespace engine
