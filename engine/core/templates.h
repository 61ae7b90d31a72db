#pragma once
// Templates ("template objects"): registered builders of object trees. Instantiate builds a new tree,
// places it, and awakens it when it lands in a running scene.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math/types.h"

namespace engine {

class Scene;
class Transform;

using TemplateBuilder = std::function<void(GameObject& root)>;

namespace detail {
struct TemplateEntry;
}

// A designer-set reference to a template; empty ("none") by default.
class Template {
public:
    Template() = default;
    const std::string& name() const;
    explicit operator bool() const { return entry_ != nullptr; }
    bool operator==(const Template& other) const { return entry_ == other.entry_; }

private:
    friend class Templates;
    explicit Template(const detail::TemplateEntry* entry) : entry_(entry) {}
    const detail::TemplateEntry* entry_ = nullptr;
};

class Templates {
public:
    // Registering a name again replaces its builder; handles to it stay valid.
    static Template Register(std::string name, TemplateBuilder builder);
    static Template Get(std::string_view name);  // KeyError when unknown
    static bool Has(std::string_view name);

    // At a world pose, under `parent` (nullptr = root of the active scene).
    static GameObject& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);
    // Under `parent`, keeping the local pose the builder gave the root.
    static GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
    // As a root of the given scene (also while that scene is still being built).
    static GameObject& InstantiateInScene(const Template& t, Scene& scene, const Vec3& position = Vec3(0.0f),
                                          const Quat& rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f));

private:
    static std::unique_ptr<GameObject> Build(const Template& t);
    static GameObject& Place(std::unique_ptr<GameObject> root, GameObject* parent, Scene* scene);
};

inline GameObject& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                               Transform* parent = nullptr) {
    return Templates::Instantiate(t, position, rotation, parent);
}
inline GameObject& Instantiate(const Template& t, Transform* parent = nullptr) {
    return Templates::Instantiate(t, parent);
}
// The instance's component of type T (on its root); KeyError when the template has none.
template <class T>
T& Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
    GameObject& go = Templates::Instantiate(t, position, rotation, parent);
    if (T* component = go.GetComponent<T>()) return *component;
    throw KeyError("template '" + t.name() + "' has no " + ShortTypeName(typeid(T)) + " on its root");
}

}  // namespace engine
