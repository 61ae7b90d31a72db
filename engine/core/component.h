#pragma once
// A Component is attached to one GameObject for its whole life and is owned by it.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Behaviour;

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    std::string DisplayName() const override;

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Shortcuts to the queries of the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // True between the engine's OnEnable and OnDisable for this component.
    bool isActiveAndEnabled() const { return enableDelivered_; }

    // This component as a Behaviour, or nullptr: the engine's walks ask it of every component of an
    // object every physics step, where a dynamic_cast would cost more than the callbacks it finds.
    virtual Behaviour* AsBehaviour() { return nullptr; }

protected:
    Component() = default;

    // Lifecycle. Awake once when the object first becomes active (whether or not the component is
    // enabled); OnEnable/OnDisable each time it becomes active-and-enabled or stops being so; OnDestroy
    // once at destruction, only for components that were awoken.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTransformParentChanged() {}
    // Whether the component wants OnEnable now (Behaviours answer with their `enabled` flag).
    virtual bool WantsEnabled() const { return true; }

    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class CallbackScope;

    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    int busy_ = 0;  // callbacks of this component on the stack; immediate destruction waits for none
};

}  // namespace engine
