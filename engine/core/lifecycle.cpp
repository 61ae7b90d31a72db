/*
 * Brings components from their present state to the one their object calls for, and delivers
 * Awake, OnEnable, OnDisable and OnDestroy on the way. The flags awoken_ and enableDelivered_
 * record what a component has received, so a pass can be repeated and sends only what is due. Sync
 * and AwakenAll run an awake pass and then an enable pass; TearDown runs the reverse way. Walk
 * locks guard the hierarchy while these walks call into components.
 */
#include "engine/core/lifecycle.h"

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace engine {

void Lifecycle::ReportError(const Component& component, const char* callbackName, const std::exception& e) {
    Log::Error("{} in {}.{} on '{}'", DescribeException(e), component.TypeName(), callbackName,
               component.DisplayName());
}

void Lifecycle::ReportUnknownError(const Component& component, const char* callbackName) {
    Log::Error("unknown error in {}.{} on '{}'", component.TypeName(), callbackName, component.DisplayName());
}

// A counter and not a flag, because a callback may start a nested walk on the same object.
WalkLock::WalkLock(GameObject& root) : root_(root) { ++root_.walkLocks_; }
WalkLock::~WalkLock() { --root_.walkLocks_; }

// A lock covers the whole subtree of its root, so the search climbs from the object through its
// ancestors.
void Lifecycle::CheckNotWalked(const GameObject& object, const char* operation) {
    for (const GameObject* go = &object; go; go = go->parent_) {
        if (go->walkLocks_ > 0) {
            throw InvalidOperationError(fmt::format(
                "cannot {} '{}' while the engine is activating, deactivating or destroying the hierarchy "
                "that holds it; do it after this callback (Destroy waits for the end of the frame)",
                operation, object.name()));
        }
    }
}

void Lifecycle::CheckNotBusy(const GameObject& root, const char* operation) {
    // CheckNotWalked looks upwards only. This test, repeated for each descendant by the recursion,
    // finds a walk that began further down.
    if (root.walkLocks_ > 0) CheckNotWalked(root, operation);
    for (const auto& c : root.components_) {
        if (c->busy_ > 0) {
            throw InvalidOperationError(fmt::format(
                "cannot {} '{}' at once from inside a callback of its own {}; use Destroy, which waits for "
                "the end of the frame",
                operation, root.name(), c->TypeName()));
        }
    }
    for (const auto& child : root.children_) CheckNotBusy(*child, operation);
}

// The flag and the frame entry are set before the callback. If OnEnable deactivates its own
// object, the nested Disable then sees the component as enabled and takes it out again.
void Lifecycle::Enable(Component& component) {
    if (component.enableDelivered_) return;
    component.enableDelivered_ = true;
    if (auto* behaviour = component.AsBehaviour()) {
        if (Application* app = Application::Current()) app->AddToFrame(*behaviour);
    }
    Invoke(component, "OnEnable", [&] { component.OnEnable(); });
}

void Lifecycle::Disable(Component& component) {
    if (!component.enableDelivered_) return;
    component.enableDelivered_ = false;
    if (auto* behaviour = component.AsBehaviour()) {
        ++behaviour->lifetimeEpoch_;
        if (Application* app = Application::Current()) app->RemoveFromFrame(*behaviour);
    }
    Invoke(component, "OnDisable", [&] { component.OnDisable(); });
}

// Each pass walks by index and re-reads the state at every step: a callback may activate, deactivate,
// add components or add children while the pass runs, and the pass must see what it left.
void Lifecycle::AwakePass(GameObject& go) {
    if (!go.live_ || go.destroying_ || !go.activeInHierarchy_) return;
    for (size_t i = 0; i < go.components_.size() && go.activeInHierarchy_; ++i) {
        Component& c = *go.components_[i];
        if (c.awoken_) continue;
        // Set before the call, so a nested pass started from inside Awake does not call it a
        // second time.
        c.awoken_ = true;
        Invoke(c, "Awake", [&] { c.Awake(); });
    }
    for (size_t i = 0; i < go.children_.size() && go.activeInHierarchy_; ++i) AwakePass(*go.children_[i]);
}

// Unlike AwakePass, this does not stop at inactive objects: they are where OnDisable still has to
// be delivered.
void Lifecycle::EnablePass(GameObject& go) {
    if (!go.live_ || go.destroying_) return;
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        bool wanted = go.activeInHierarchy_ && c.awoken_ && c.WantsEnabled();
        if (wanted) {
            Enable(c);
        } else {
            Disable(c);
        }
    }
    for (size_t i = 0; i < go.children_.size(); ++i) EnablePass(*go.children_[i]);
}

void Lifecycle::Sync(GameObject& root) {
    WalkLock lock(root);
    AwakePass(root);
    EnablePass(root);
}

// Done for the whole subtree before any callback, since the passes skip objects that are not live.
void Lifecycle::MarkLive(GameObject& go) {
    go.live_ = true;
    for (auto& child : go.children_) MarkLive(*child);
}

void Lifecycle::Awaken(GameObject& root) {
    MarkLive(root);
    Sync(root);
}

void Lifecycle::AwakenAll(const std::vector<GameObject*>& roots) {
    // A callback of one root may destroy another, so each is looked up again through its Ref. The
    // loops are separate so that the awake pass covers all roots before the first enable pass.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (GameObject* root : roots) MarkLive(*root);
    for (auto& ref : refs) {
        if (GameObject* root = ref.Get()) {
            WalkLock lock(*root);
            AwakePass(*root);
        }
    }
    for (auto& ref : refs) {
        if (GameObject* root = ref.Get()) {
            WalkLock lock(*root);
            EnablePass(*root);
        }
    }
}

void Lifecycle::SyncComponent(Component& component) {
    GameObject& go = component.gameObject();
    if (!go.live_ || go.destroying_) return;
    if (go.activeInHierarchy_ && !component.awoken_) {
        component.awoken_ = true;
        Invoke(component, "Awake", [&] { component.Awake(); });
    }
    // The active state is read again because Awake may just have switched the object or the
    // component off.
    if (go.activeInHierarchy_ && component.awoken_ && component.WantsEnabled()) {
        Enable(component);
    } else {
        Disable(component);
    }
}

// OnDisable comes before OnDestroy, and a component that was never awoken gets neither. Clearing
// awoken_ before the call keeps a second teardown silent.
void Lifecycle::TearDownComponent(Component& component) {
    Disable(component);
    if (auto* behaviour = component.AsBehaviour()) ++behaviour->lifetimeEpoch_;
    if (component.awoken_) {
        component.awoken_ = false;
        Invoke(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
}

void Lifecycle::TearDown(GameObject& root) {
    struct Walker {
        static void Mark(GameObject& go) {
            go.destroying_ = true;
            for (auto& child : go.children_) Mark(*child);
        }
        static void Run(GameObject& go) {
            // Children go before their parent. Within one object, all components are disabled
            // before the first OnDestroy, so the Disable inside TearDownComponent normally has
            // nothing left to do.
            for (size_t i = 0; i < go.children_.size(); ++i) Run(*go.children_[i]);
            for (size_t i = 0; i < go.components_.size(); ++i) Disable(*go.components_[i]);
            for (size_t i = 0; i < go.components_.size(); ++i) TearDownComponent(*go.components_[i]);
            go.live_ = false;
        }
    };
    WalkLock lock(root);
    // The whole subtree is marked before the first callback, so none can add children or
    // components to a part about to go.
    Walker::Mark(root);
    Walker::Run(root);
}

}  // namespace engine
