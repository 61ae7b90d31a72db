/*
 * Runs the life of scenes from registered builder to freed objects. A load finds its entry, runs
 * the builder, puts the scene in loaded_ and then awakens its objects; an unload moves the scene
 * to unloaded_, from where DestroyUnloaded tears it down, at once or later. Asynchronous requests
 * wait in pending_ until Advance is called with a later frame, then take the same path as the
 * immediate ones. A scene's loaded_ flag goes with its place in the loaded_ list, and loadedView_
 * mirrors that list as plain pointers.
 */
#include "engine/core/scene_system.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
    } else {
        completed_.push_back(std::move(callback));
    }
}

void AsyncOperation::OnRefused(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (isRefused()) {
        // Unlike a completion, a refusal can no longer come once the operation is done, so a
        // callback given then is dropped.
        callback(*this);
    } else if (!done_) {
        refused_.push_back(std::move(callback));
    }
}

SceneSystem::SceneSystem() = default;

SceneSystem::~SceneSystem() { UnloadAllNow(); }

void SceneSystem::Register(std::string name, std::string path, SceneBuilder builder) {
    if (name.empty()) throw ArgumentError("a scene needs a name");
    if (!builder) throw ArgumentError("scene '" + name + "' needs a builder");
    for (const auto& e : entries_) {
        // Names and paths share one lookup, so each is checked against both: once a scene has the
        // path "scenes/menu", no other can take that as its name. Empty paths are exempt, so
        // several scenes may go without one.
        if (e->name == name || e->path == name || (!path.empty() && (e->path == path || e->name == path))) {
            throw KeyError("a scene named '" + name + "' or with the path '" + path +
                           "' is already registered");
        }
    }
    // Entries are allocated one by one so that their addresses stay put when the list grows;
    // queued loads and a running Build hold on to them.
    entries_.push_back(std::make_unique<Entry>(Entry{std::move(name), std::move(path), std::move(builder)}));
}

const SceneSystem::Entry* SceneSystem::FindEntry(std::string_view nameOrPath) const {
    for (const auto& e : entries_) {
        if (e->name == nameOrPath || (!e->path.empty() && e->path == nameOrPath)) return e.get();
    }
    return nullptr;
}

bool SceneSystem::HasBuilder(std::string_view nameOrPath) const { return FindEntry(nameOrPath) != nullptr; }

// Must follow each change to loaded_, or LoadedScenes would return pointers to scenes that have
// left.
void SceneSystem::RefreshView() {
    loadedView_.clear();
    for (const auto& scene : loaded_) loadedView_.push_back(scene.get());
}

Scene* SceneSystem::active() const { return active_; }

// Refuses a scene that is still being built or already unloaded. Choosing the scene that is active
// already succeeds without an event.
bool SceneSystem::SetActive(Scene* scene) {
    if (!scene || !scene->loaded_) return false;
    if (scene == active_) return true;
    Scene* previous = active_;
    active_ = scene;
    activeSceneChanged.Emit(previous, scene);
    return true;
}

Scene* SceneSystem::FindLoaded(std::string_view nameOrPath, bool skipPendingUnloads) const {
    for (const auto& scene : loaded_) {
        if (scene->name_ != nameOrPath && (scene->path_.empty() || scene->path_ != nameOrPath)) continue;
        if (skipPendingUnloads && IsUnloadPending(scene.get())) continue;
        return scene.get();
    }
    return nullptr;
}

bool SceneSystem::IsUnloadPending(const Scene* scene) const {
    for (const auto& p : pending_) {
        // A null load marks the entry as an unload.
        if (!p.load && p.unload.Get() == scene) return true;
    }
    return false;
}

Scene* SceneSystem::Build(const Entry& entry, LoadSceneMode mode, std::string* failure) {
    if (mode == LoadSceneMode::Single) {
        while (!loaded_.empty()) Unload(loaded_.front().get());
    }
    std::unique_ptr<Scene> owned(new Scene(entry.name, entry.path));
    Scene& scene = *owned;
    scene.building_ = true;
    try {
        entry.builder(scene);
    } catch (const std::exception& e) {
        // A scene whose builder failed is refused like an unknown one: nothing of it ever awakens, and
        // whoever waits for it is never told it arrived.
        Log::Error("cannot load scene '{}': {}", entry.name, DescribeException(e));
        if (failure) *failure = DescribeException(e);
        unloaded_.push_back(std::move(owned));
        DestroyUnloaded();
        return nullptr;
    }
    scene.building_ = false;
    // Set only after the builder returns, so objects it creates wait for AwakenAll below instead
    // of awakening one by one.
    scene.loaded_ = true;
    scene.loadSequence_ = ++loadSequence_;
    loaded_.push_back(std::move(owned));
    RefreshView();
    // An additive load takes over only when no scene is active. This comes before awakening, so
    // that awakening code already sees the new active scene.
    if (!active_ || mode == LoadSceneMode::Single) SetActive(&scene);
    Lifecycle::AwakenAll(scene.GetRootGameObjects());
    sceneLoaded.Emit(scene, mode);
    return &scene;
}

Ref<Scene> SceneSystem::Load(std::string_view nameOrPath, LoadSceneMode mode) {
    const Entry* entry = FindEntry(nameOrPath);
    if (!entry) {
        Log::Error("cannot load scene '{}': no scene of that name or path is registered", nameOrPath);
        return {};
    }
    return Ref<Scene>(Build(*entry, mode));
}

AsyncOperationPtr SceneSystem::LoadAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    const Entry* entry = FindEntry(nameOrPath);
    if (!entry) {
        Log::Error("cannot load scene '{}': no scene of that name or path is registered", nameOrPath);
        // Set directly, without Refuse: the caller has no handle yet, so no callback can be
        // waiting, and a later OnRefused runs at once.
        operation->refusal_ = "no scene of that name or path is registered";
        return operation;
    }
    pending_.push_back(Pending{operation, static_cast<uint64_t>(Time::frameCount()), entry, mode, {}});
    return operation;
}

// The scene must be in loaded_, since the search result is used unchecked; callers make sure of
// it. The scene is not freed here, only moved to unloaded_.
void SceneSystem::Detach(Scene& scene) {
    scene.loaded_ = false;
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& s) { return s.get() == &scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded_.erase(it);
    RefreshView();
    if (active_ == &scene) {
        active_ = nullptr;
        // The earliest loaded scene that remains takes over: with A, B and C loaded and A active,
        // detaching A makes B active.
        Scene* next = loaded_.empty() ? nullptr : loaded_.front().get();
        if (next) active_ = next;
        activeSceneChanged.Emit(&scene, next);
    }
    unloaded_.push_back(std::move(owned));
}

bool SceneSystem::Unload(Scene* scene) {
    if (!scene || !scene->loaded_) return false;
    Detach(*scene);
    sceneUnloaded.Emit(*scene);
    // From inside a callback the objects of the scene may be the ones running: take them apart at the
    // end of the frame instead.
    if (CallbackScope::Depth() == 0) DestroyUnloaded();
    return true;
}

AsyncOperationPtr SceneSystem::UnloadAsync(Scene* scene, std::string_view askedFor) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!scene || !scene->loaded_) {
        Log::Error("cannot unload scene '{}': no loaded scene of that name or path", askedFor);
        return operation;
    }
    // Holding the scene as a Ref lets it be unloaded and freed by other means before this
    // request's turn.
    pending_.push_back(Pending{operation, static_cast<uint64_t>(Time::frameCount()), nullptr,
                               LoadSceneMode::Additive, Ref<Scene>(scene)});
    return operation;
}

void SceneSystem::Complete(AsyncOperation& operation, Scene* scene) {
    operation.done_ = true;
    operation.scene_ = scene;
    // The list is moved out first because a callback may register another one on the same
    // operation; with done_ already set, that one runs at once. A callback that throws is logged
    // and the rest still run.
    auto callbacks = std::move(operation.completed_);
    operation.completed_.clear();
    for (auto& callback : callbacks) {
        try {
            callback(operation);
        } catch (const std::exception& e) {
            Log::Error("{} in a scene operation's completion", DescribeException(e));
        }
    }
}

void SceneSystem::Refuse(AsyncOperation& operation, std::string reason) {
    // isRefused() tests for a non-empty reason, so an empty one has to be replaced.
    operation.refusal_ = reason.empty() ? std::string("refused") : std::move(reason);
    auto callbacks = std::move(operation.refused_);
    operation.refused_.clear();
    for (auto& callback : callbacks) {
        try {
            callback(operation);
        } catch (const std::exception& e) {
            Log::Error("{} in a scene operation's refusal", DescribeException(e));
        }
    }
}

void SceneSystem::Advance(uint64_t frame) {
    // The comparison is strict: a request made in frame 10 is left alone by Advance(10) and
    // handled by Advance(11). Requests are queued in frame order, so the first one that is too
    // recent ends the loop.
    while (!pending_.empty() && pending_.front().frame < frame) {
        // Taken off the queue before it runs, since builders and callbacks may queue more. The
        // moved pointer keeps the operation alive even if the caller dropped its own.
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        if (next.load) {
            std::string failure;
            if (Scene* scene = Build(*next.load, next.mode, &failure)) {
                Complete(*next.operation, scene);
            } else {
                Refuse(*next.operation, std::move(failure));
            }
        } else {
            Scene* scene = next.unload.Get();
            // A scene that has already gone counts as unloaded, and the operation still completes.
            if (scene && scene->loaded_) Unload(scene);
            Complete(*next.operation, nullptr);
        }
    }
}

void SceneSystem::Free(std::unique_ptr<Scene> scene) {
    // Tearing down one root may destroy others, so they are held as handles and those that read
    // none are skipped.
    std::vector<Ref<GameObject>> roots;
    for (auto& root : scene->roots_) roots.emplace_back(root.get());
    for (auto& ref : roots) {
        if (GameObject* root = ref.Get()) Lifecycle::TearDown(*root);
    }
    scene->roots_.clear();
}

void SceneSystem::DestroyUnloaded() {
    while (!unloaded_.empty()) {
        std::unique_ptr<Scene> scene = std::move(unloaded_.back());
        // Removed from the list before teardown, which runs code that may add to it.
        unloaded_.pop_back();
        Free(std::move(scene));
    }
}

// Detaches the newest scene first and does not wait for running callbacks to end. Requests still
// queued, including those made during teardown, are dropped without completing or being refused.
void SceneSystem::UnloadAllNow() {
    while (!loaded_.empty()) {
        Detach(*loaded_.back());
        sceneUnloaded.Emit(*unloaded_.back());
    }
    DestroyUnloaded();
    pending_.clear();
}

void SceneSystem::MoveToScene(GameObject& object, Scene& scene) {
    if (object.parent()) {
        throw ArgumentError("only a root object can move to another scene; '" + object.name() +
                            "' has a parent");
    }
    if (!scene.loaded_)
        throw ArgumentError("cannot move '" + object.name() + "' into the unloaded scene '" + scene.name() +
                            "'");
    if (object.scene() == &scene) return;
    // Everything that can refuse the move is checked before the object leaves its owner, so a
    // refused object stays where it was.
    Lifecycle::CheckNotWalked(object, "move");
    std::unique_ptr<GameObject> owned = object.ReleaseFromOwner();
    if (!owned) throw InvalidOperationError("'" + object.name() + "' belongs to no scene yet");
    owned->SetSceneRecursive(&scene);
    scene.roots_.push_back(std::move(owned));
}

}  // namespace engine
