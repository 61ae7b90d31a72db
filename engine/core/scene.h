#pragma once
// A loaded scene: it owns its root objects in order. Scenes are made and unloaded by the SceneManager.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Material;

class Scene final : public Object {
public:
    ~Scene() override;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    std::string DisplayName() const override { return name_; }
    // True from the end of its load until an unload is asked for.
    bool isLoaded() const { return loaded_; }
    // The frame in which the scene finished loading, in load order for same-frame loads.
    uint64_t loadSequence() const { return loadSequence_; }

    size_t rootCount() const { return roots_.size(); }
    GameObject& GetRoot(size_t index) const;
    std::vector<GameObject*> GetRootGameObjects() const;
    // A new root object, last in order. Objects made while the scene's builder runs awaken together
    // once it is done; later ones awaken at once.
    GameObject& CreateGameObject(std::string name);

    std::shared_ptr<Material> skybox;  // drawn behind everything; none = the renderer's clear colour

private:
    friend class SceneSystem;
    friend class GameObject;
    friend class Lifecycle;
    friend class Templates;
    Scene(std::string name, std::string path);
    void DestroyNow() override;

    std::string name_;
    std::string path_;
    bool loaded_ = false;
    bool building_ = false;
    uint64_t loadSequence_ = 0;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
