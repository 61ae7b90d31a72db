#pragma once
// The engine's side of the component lifecycle: delivering Awake/OnEnable/OnDisable/OnDestroy through
// a subtree, taking trees apart, and calling user code behind a boundary that logs errors and goes on.
#include <exception>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Behaviour;
class GameObject;

// Marks a component busy while one of its callbacks runs, so it cannot be destroyed under its own feet.
class CallbackScope {
public:
    explicit CallbackScope(Component& component) : component_(component) {
        ++component_.busy_;
        ++depth_;
    }
    ~CallbackScope() {
        --component_.busy_;
        --depth_;
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
    // How many callbacks are on the stack right now (0 between callbacks).
    static int Depth() { return depth_; }

private:
    Component& component_;
    static inline int depth_ = 0;
};

class Lifecycle {
public:
    // Runs `call` as the callback `callbackName` of `component`; an error is logged as
    // "<error> in <Type>.<callback> on '<object>'" and the caller goes on.
    template <class F>
    static void Invoke(Component& component, const char* callbackName, F&& call) {
        CallbackScope scope(component);
        try {
            call();
        } catch (const std::exception& e) {
            ReportError(component, callbackName, e);
        } catch (...) {
            ReportUnknownError(component, callbackName);
        }
    }
    static void ReportError(const Component& component, const char* callbackName, const std::exception& e);
    static void ReportUnknownError(const Component& component, const char* callbackName);

    // Makes a built subtree part of the running game and delivers Awake, then OnEnable.
    static void Awaken(GameObject& root);
    // The same for a whole scene: Awake through every root in order, then OnEnable through every root.
    static void AwakenAll(const std::vector<GameObject*>& roots);
    // Brings the callbacks of a live subtree in line with its active and enabled flags.
    static void Sync(GameObject& root);
    // Brings one component in line (after AddComponent or a change of `enabled`).
    static void SyncComponent(Component& component);
    // OnDisable then OnDestroy through the subtree, children first. The objects stay allocated.
    static void TearDown(GameObject& root);
    // Delivers OnDisable/OnDestroy for one component about to be removed.
    static void TearDownComponent(Component& component);

    // Refuses to restructure `object` while the engine walks a subtree that holds it.
    static void CheckNotWalked(const GameObject& object, const char* operation);
    // Refuses to destroy a subtree at once while a callback of one of its components runs or while the
    // engine walks part of it.
    static void CheckNotBusy(const GameObject& root, const char* operation);

private:
    static void MarkLive(GameObject& go);
    static void AwakePass(GameObject& go);
    static void EnablePass(GameObject& go);
    static void Enable(Component& component);
    static void Disable(Component& component);
};

// Holds a walk lock on a subtree for as long as it lives.
class WalkLock {
public:
    explicit WalkLock(GameObject& root);
    ~WalkLock();
    WalkLock(const WalkLock&) = delete;
    WalkLock& operator=(const WalkLock&) = delete;

private:
    GameObject& root_;
};

}  // namespace engine
