#pragma once
// GameObject: a named node of a scene. It owns its children (in sibling order) and its components (in
// attach order); the first component is always its Transform.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/errors.h"
#include "engine/core/object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    // A new object at the root of the active scene (at once awake when the scene is running).
    static GameObject& Create(std::string name);
    // A new child, last in sibling order; it shares its parent's state (awake or still being built).
    GameObject& CreateChild(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string DisplayName() const override { return name_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31, ArgumentError otherwise

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform& transform() const { return *transform_; }
    // The scene the object belongs to; nullptr while a template is still being built.
    Scene* scene() const { return scene_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    // Room for `extra` more children, for objects that take children during play (pooled effects).
    void ReserveChildren(size_t extra) { children_.reserve(children_.size() + extra); }
    GameObject& GetChild(size_t index) const;  // IndexError when out of range
    // Direct child by name, or a path of names separated by '/'; nullptr when there is none.
    GameObject* FindChild(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;  // true for the object itself, as the engine does
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves the object under `parent` (nullptr = root of its scene). With worldPositionStays the
    // world pose is kept, otherwise the local one.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // Moves on whenever any object changes parent or gains or loses a component, so that a lookup up
    // the hierarchy (the canvas above a rectangle) can keep its answer until then.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        }
        return out;
    }
    // Searches this object and then its descendants, depth first in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* found = GetComponent<T>()) return found;
        for (const auto& child : children_) {
            if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    // Searches this object and then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->parent_) {
            if (!includeInactive && !go->activeInHierarchy_) continue;
            if (auto* found = go->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        }
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }
    size_t componentCount() const { return components_.size(); }
    Component& GetComponentAt(size_t index) const;

private:
    friend class Scene;
    friend class Lifecycle;
    friend class Component;
    friend class Templates;
    friend class SceneSystem;
    friend class WalkLock;

    // Objects are made through Create, CreateChild, scenes and templates.
    explicit GameObject(std::string name);
    static std::unique_ptr<GameObject> MakeDetached(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void DestroyNow() override;
    void SetSceneRecursive(Scene* scene);
    void RefreshActiveInHierarchy();
    // Removes `child` from this object's children and hands over ownership.
    std::unique_ptr<GameObject> ReleaseChild(GameObject* child);
    std::unique_ptr<GameObject> ReleaseFromOwner();
    void AdoptAsLastChild(std::unique_ptr<GameObject> child);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;        // part of a running scene: lifecycle callbacks are delivered
    bool destroying_ = false;  // being taken apart; further changes are ignored
    int walkLocks_ = 0;        // the engine is walking this subtree; it may not be restructured
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    static inline uint64_t hierarchyVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
