/*
 * Keeps the object tree consistent while objects are created, moved, switched on or off and
 * destroyed. Ownership sits in the parent's child list or the scene's root list, and moves by
 * releasing a unique_ptr from one list and adopting it into another. Each structural change first
 * updates the links and the cached active flags, then lets Lifecycle deliver the callbacks that
 * follow from the new state. Checks that can throw come before the first change, so a refused call
 * leaves the tree as it was.
 */
#include "engine/core/game_object.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"

namespace engine {

// The Transform goes straight into the list because Attach refuses one; this also makes it the
// first component.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then the components, the Transform last: nothing outlives what it points to.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

std::unique_ptr<GameObject> GameObject::MakeDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject& GameObject::Create(std::string name) {
    Ref<Scene> scene = SceneManager::GetActiveScene();
    if (!scene) {
        throw InvalidOperationError("cannot create '" + name + "': no scene is loaded to hold it");
    }
    return scene->CreateGameObject(std::move(name));
}

GameObject& GameObject::CreateChild(std::string name) {
    if (destroying_) {
        throw InvalidOperationError("cannot add the child '" + name + "' to '" + name_ +
                                    "' while it is destroyed");
    }
    std::unique_ptr<GameObject> child(new GameObject(std::move(name)));
    GameObject& ref = *child;
    AdoptAsLastChild(std::move(child));
    // Must be set before Sync, whose passes skip objects that are not live. Under a parent still
    // being built the flag stays false and no callback runs.
    ref.live_ = live_;
    if (live_) Lifecycle::Sync(ref);
    return ref;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw ArgumentError(fmt::format("layer {} of '{}' is outside 0..31", layer, name_));
    }
    layer_ = layer;
}

// Under an inactive parent, SetActive(true) changes activeSelf_ but leaves activeInHierarchy_
// false, so Sync then finds nothing to enable.
void GameObject::SetActive(bool value) {
    if (destroying_ || activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
    if (live_) Lifecycle::Sync(*this);
}

// Works from the top down: a child reads its parent's activeInHierarchy_, which therefore has to
// be final before the recursion reaches the child.
void GameObject::RefreshActiveInHierarchy() {
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) child->RefreshActiveInHierarchy();
}

GameObject& GameObject::GetChild(size_t index) const {
    if (index >= children_.size()) {
        throw IndexError(
            fmt::format("child {} of '{}' does not exist ({} children)", index, name_, children_.size()));
    }
    return *children_[index];
}

// Takes one name per turn: "Arm/Hand" first looks for "Arm" among the children, then for "Hand"
// below it. Among siblings of the same name the first wins, with no return to the others if the
// rest of the path fails there. An empty path yields this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (go == &ancestor) return true;
    }
    return false;
}

namespace {
template <class Vec>
int IndexIn(const Vec& list, const GameObject* object) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == object) return static_cast<int>(i);
    }
    return -1;
}
}  // namespace

// Gives 0 for an object with neither parent nor scene, and -1 if the owner's list does not hold
// it.
int GameObject::GetSiblingIndex() const {
    if (parent_) return IndexIn(parent_->children_, this);
    if (scene_) return IndexIn(scene_->roots_, this);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list) return;
    if (parent_) Lifecycle::CheckNotWalked(*parent_, "reorder the children of");
    int from = IndexIn(*list, this);
    // An index out of range is clamped, so a negative one means first and a large one means last.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from < 0 || from == to) return;
    // Rotating shifts the siblings in between by one place and keeps their order. In A B C D,
    // moving 0 to 2 gives B C A D; moving 3 to 1 gives A D B C.
    if (from < to) {
        std::rotate(list->begin() + from, list->begin() + from + 1, list->begin() + to + 1);
    } else {
        std::rotate(list->begin() + to, list->begin() + from, list->begin() + from + 1);
    }
}

std::unique_ptr<GameObject> GameObject::ReleaseChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // The pointer is moved out before the erase, which would otherwise destroy the child. Its
    // scene_ is left as it was; adoption sets it anew.
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    ++hierarchyVersion_;
    return owned;
}

std::unique_ptr<GameObject> GameObject::ReleaseFromOwner() {
    if (parent_) return parent_->ReleaseChild(this);
    if (scene_) {
        auto& roots = scene_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == this; });
        if (it == roots.end()) return nullptr;
        std::unique_ptr<GameObject> owned = std::move(*it);
        roots.erase(it);
        ++hierarchyVersion_;
        return owned;
    }
    return nullptr;
}

// The parent link must be in place before the active flags are refreshed, since they are computed
// from it.
void GameObject::AdoptAsLastChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    ++hierarchyVersion_;
    child->SetSceneRecursive(scene_);
    child->RefreshActiveInHierarchy();
    child->transform_->MarkWorldDirty();
    children_.push_back(std::move(child));
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

// Moves the object in five steps: check, remember the world pose, change owner, restore the pose
// if asked, then bring the lifecycle state in line and notify the subtree. A null parent means the
// root list of the object's present scene.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (destroying_ || newParent == parent_) return;
    // IsChildOf is also true for the object itself, so this one test rules out every cycle.
    if (newParent && newParent->IsChildOf(*this)) {
        throw ArgumentError("cannot make '" + name_ + "' a child of itself or of one of its descendants");
    }
    if (newParent && newParent->destroying_) {
        throw InvalidOperationError("cannot move '" + name_ + "' under '" + newParent->name_ +
                                    "' while that object is destroyed");
    }
    if (!newParent && !scene_) {
        throw InvalidOperationError("cannot move '" + name_ + "' to the root: it belongs to no scene yet");
    }
    Lifecycle::CheckNotWalked(*this, "reparent");

    // Read while the old parent is still in place; after the move the same calls would answer for
    // the new one.
    Vec3 worldPosition = transform_->position();
    Quat worldRotation = transform_->rotation();
    Vec3 worldScale = transform_->lossyScale();

    // From here until the new owner takes it, this local pointer alone keeps the object alive. It
    // is null for a detached object, which then throws with nothing changed.
    std::unique_ptr<GameObject> self = ReleaseFromOwner();
    if (!self) throw InvalidOperationError("cannot reparent '" + name_ + "': it has no owner to leave");
    Scene* scene = scene_;
    if (newParent) {
        newParent->AdoptAsLastChild(std::move(self));
    } else {
        parent_ = nullptr;
        RefreshActiveInHierarchy();
        transform_->MarkWorldDirty();
        scene->roots_.push_back(std::move(self));
    }

    if (worldPositionStays) {
        transform_->SetPositionAndRotation(worldPosition, worldRotation);
        // The local scale is the old world scale divided by the new parent's, per axis: 6 under a
        // parent of 2 becomes 3. Where the parent's scale is 0 the world value is used undivided.
        Vec3 parentScale = parent_ ? parent_->transform_->lossyScale() : Vec3(1.0f);
        auto safeDivide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_->SetLocalScale(Vec3(safeDivide(worldScale.x, parentScale.x),
                                       safeDivide(worldScale.y, parentScale.y),
                                       safeDivide(worldScale.z, parentScale.z)));
    }

    bool wasLive = live_;
    bool nowLive = parent_ ? parent_->live_ : (scene_ && scene_->isLoaded() && !scene_->building_);
    // An object entering a running hierarchy needs its whole subtree marked live first, which
    // Awaken does. One that was live already needs only Sync, as its active state may differ under
    // the new parent.
    if (nowLive && !wasLive) {
        Lifecycle::Awaken(*this);
    } else if (nowLive) {
        Lifecycle::Sync(*this);
    }

    struct Notifier {
        static void Notify(GameObject& go) {
            for (size_t i = 0; i < go.components_.size(); ++i) {
                Component& c = *go.components_[i];
                if (go.live_ && c.awoken_)
                    Lifecycle::Invoke(c, "OnTransformParentChanged", [&] { c.OnTransformParentChanged(); });
            }
            for (size_t i = 0; i < go.children_.size(); ++i) Notify(*go.children_[i]);
        }
    };
    // The lock stops a callback from reparenting or destroying objects in this subtree during the
    // walk. Adding components or children is still possible, so Notify goes by index and reads the
    // size again at each step.
    WalkLock lock(*this);
    Notifier::Notify(*this);
}

Component& GameObject::GetComponentAt(size_t index) const {
    if (index >= components_.size()) {
        throw IndexError(fmt::format("component {} of '{}' does not exist ({} components)", index, name_,
                                     components_.size()));
    }
    return *components_[index];
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (destroying_) {
        throw InvalidOperationError("cannot add a " + component->TypeName() + " to '" + name_ +
                                    "' while it is destroyed");
    }
    if (dynamic_cast<Transform*>(component.get())) {
        throw ArgumentError("'" + name_ + "' already has its Transform");
    }
    // The owner is set and the component listed before any callback runs, so its Awake can already
    // use gameObject() and be found by GetComponent.
    component->gameObject_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    ++hierarchyVersion_;
    if (live_) Lifecycle::SyncComponent(ref);
}

// Both checks throw before anything is torn down. TearDown then sets destroying_ on the whole
// subtree, so a callback that asks for the same destruction again returns at the first line. The
// object must still be in its owner's list during those callbacks, and is released only
// afterwards.
void GameObject::DestroyNow() {
    if (destroying_) return;
    Lifecycle::CheckNotWalked(*this, "destroy");
    Lifecycle::CheckNotBusy(*this, "destroy");
    Lifecycle::TearDown(*this);
    std::unique_ptr<GameObject> owned = ReleaseFromOwner();
    // A detached template root is owned by whoever builds it; only owned objects are freed here.
    owned.reset();
}

}  // namespace engine
