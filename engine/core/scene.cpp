/*
 * Keeps a scene's root objects in creation order and hands out plain pointers to them, while
 * ownership stays in the scene.
 */
#include "engine/core/scene.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"

namespace engine {

Scene::Scene(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

// Defined here because the header only forward-declares GameObject, and destroying the owned roots
// needs the complete type.
Scene::~Scene() = default;

GameObject& Scene::GetRoot(size_t index) const {
    if (index >= roots_.size()) {
        throw IndexError(
            fmt::format("root {} of scene '{}' does not exist ({} roots)", index, name_, roots_.size()));
    }
    return *roots_[index];
}

// Returns a snapshot, so a caller can go on iterating while callbacks add roots.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& root : roots_) out.push_back(root.get());
    return out;
}

GameObject& Scene::CreateGameObject(std::string name) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject& ref = *object;
    ref.scene_ = this;
    roots_.push_back(std::move(object));
    // Runs last, so awakening code already finds the object in its scene.
    if (loaded_ && !building_) Lifecycle::Awaken(ref);
    return ref;
}

void Scene::DestroyNow() {
    throw InvalidOperationError("scene '" + name_ +
                                "' cannot be destroyed; unload it through the SceneManager");
}

}  // namespace engine
