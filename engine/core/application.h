#pragma once
// Application: the frame loop. One instance runs at a time; it owns the scenes, the per-frame lists,
// the scheduler and the hooks through which engine systems (physics, camera, renderer) join the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/frame_lists.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/platform/platform.h"

namespace engine {

class Scheduler;
class SceneSystem;

namespace detail {
// A small number of its own for every system type asked for, handed out in order of first use.
inline size_t NextSystemSlot() {
    static size_t next = 0;
    return next++;
}
template <class T>
size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
}
}  // namespace detail

// An engine system that lives as long as the application (the physics world, the audio mixer, ...).
// Systems are made on first use and destroyed after every scene has been unloaded at shutdown, so that
// components can still leave them while they are taken apart.
class ApplicationSystem {
public:
    virtual ~ApplicationSystem() = default;
};

enum class FramePhase {
    Input,            // after platform events, before the fixed steps
    PhysicsStep,      // once per fixed step, after every FixedUpdate: step the world, report contacts
    AfterLateUpdate,  // after every LateUpdate: camera field of view, effect placement
    Camera,           // the camera brain
    Render,           // draw the frame
};

class Application {
public:
    // Without a platform the application runs headless on a virtual clock of 1/60 s per frame.
    explicit Application(std::unique_ptr<Platform> platform = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or nullptr.
    static Application* Current() { return current_; }
    static Application& Checked();

    Platform& platform() { return *platform_; }
    Scheduler& scheduler() { return *scheduler_; }
    SceneSystem& scenes() { return *scenes_; }

    void RunFrame();
    // Runs up to `count` frames; stops early when Quit is asked. Returns the frames run.
    int RunFrames(int count);
    // Runs frames until Quit is asked, the platform's window is closed or `stop` answers true, then
    // shuts down (OnApplicationQuit, then every scene is unloaded).
    void Run(const std::function<bool()>& stop = {});
    void Shutdown();

    static void Quit();
    static bool isQuitting();
    // Ends the run because the game cannot go on (a designer asset it needs is broken, say): logs the
    // reason once and quits; the first reason given is the one kept.
    static void QuitWithError(const std::string& reason);
    // The reason given to QuitWithError, or empty when the run was not ended by one.
    static const std::string& quitError();
    // Whether the game has the player's attention: a window platform says so when its window gains or
    // loses the focus or is minimised (a phone's app going to the background). Listeners of
    // focusChanged() hear every change.
    static bool isFocused();
    static void SetFocused(bool focused);
    static Signal<bool>& focusChanged();
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);  // <= 0: as fast as possible
    static int vSyncCount();
    static void SetVSyncCount(int count);  // 0..4

    // The system of type T, made with its default constructor on first use.
    template <class T>
    T& System() {
        static_assert(std::is_base_of_v<ApplicationSystem, T>, "systems derive from ApplicationSystem");
        if (T* found = FindSystem<T>()) return *found;
        if (shutDown_) throw InvalidOperationError("the application has shut down");
        systems_.push_back(std::make_unique<T>());
        return static_cast<T&>(*systems_.back());
    }
    // The system of type T if it was made, else nullptr.
    template <class T>
    T* FindSystem() const {
        // Systems are only added until shutdown, so the first one of a type stays the first: once
        // found it is kept in a slot of its own type, and per-frame lookups cost no casts.
        const size_t slot = detail::SystemSlot<T>();
        if (!shutDown_ && slot < systemSlots_.size() && systemSlots_[slot]) {
            return static_cast<T*>(systemSlots_[slot]);
        }
        for (auto& system : systems_) {
            if (auto* typed = dynamic_cast<T*>(system.get())) {
                if (!shutDown_) {
                    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
                    systemSlots_[slot] = typed;
                }
                return typed;
            }
        }
        return nullptr;
    }

    using HookId = uint64_t;
    HookId AddHook(FramePhase phase, std::function<void()> hook, std::string name);
    void RemoveHook(HookId id);

    // Engine internals.
    void ScheduleDestroy(ObjectId id);
    void AddToFrame(Behaviour& behaviour);
    void RemoveFromFrame(Behaviour& behaviour);
    size_t frameBehaviourCount() const { return frame_.size(); }
    // The behaviours one pass of the frame walks: those whose class has that callback of its own.
    size_t frameBehaviourCount(FrameLists::Pass pass) const { return frame_.passSize(pass); }

private:
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> call;
        std::string name;
    };
    void RunHooks(FramePhase phase);
    void RunPendingStarts();
    void RunFixedSteps(float scaledDelta);
    void DestroyPending();
    void DeliverApplicationQuit();

    static inline Application* current_ = nullptr;

    std::unique_ptr<Platform> platform_;
    std::unique_ptr<SceneSystem> scenes_;
    std::unique_ptr<Scheduler> scheduler_;
    FrameLists frame_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<ObjectId> pendingDestroy_;
    std::vector<ObjectId> destroying_;
    // Held by pointer: a hook may add hooks while it runs, and must not move under its own feet.
    std::vector<std::unique_ptr<Hook>> hooks_;
    std::vector<std::unique_ptr<ApplicationSystem>> systems_;
    // FindSystem's answers by type (detail::SystemSlot), each the T* of a system in systems_.
    mutable std::vector<void*> systemSlots_;
    HookId nextHookId_ = 0;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    std::string quitError_;
    bool focused_ = true;
    Signal<bool> focusChanged_;
};

}  // namespace engine
