/*
 * Turns a registered builder into an object tree that has a place in the game. The instantiating
 * calls share one path: a target scene is found when there is no parent, Build runs the builder on
 * a detached root, the tree is handed to its parent or scene, and Lifecycle::Awaken comes last,
 * only if that destination is already live. Until the handover a unique_ptr owns the tree, so a
 * builder that throws destroys the half-built tree with it.
 */
#include "engine/core/templates.h"

#include <memory>
#include <unordered_map>

#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"

namespace engine {

// Template handles hold a raw pointer to this record. The registry keeps it behind a unique_ptr,
// so its address survives a rehash of the map.
struct detail::TemplateEntry {
    std::string name;
    TemplateBuilder builder;
};

namespace {
// Process-wide, so that template handles held by data assets stay valid from one run to the next.
std::unordered_map<std::string, std::unique_ptr<detail::TemplateEntry>>& Registry() {
    static std::unordered_map<std::string, std::unique_ptr<detail::TemplateEntry>> registry;
    return registry;
}
const std::string kNoName;
}  // namespace

const std::string& Template::name() const { return entry_ ? entry_->name : kNoName; }

Template Templates::Register(std::string name, TemplateBuilder builder) {
    // Both checks come before the map is touched: operator[] would otherwise leave a null slot
    // under the name, and Has would then report it as registered.
    if (name.empty()) throw ArgumentError("a template needs a name");
    if (!builder) throw ArgumentError("template '" + name + "' needs a builder");
    auto& slot = Registry()[name];
    if (!slot) slot = std::make_unique<detail::TemplateEntry>(detail::TemplateEntry{name, nullptr});
    // An existing entry only has its builder swapped, so handles taken earlier use the new builder
    // from their next Build on.
    slot->builder = std::move(builder);
    return Template(slot.get());
}

Template Templates::Get(std::string_view name) {
    auto it = Registry().find(std::string(name));
    if (it == Registry().end()) throw KeyError("no template named '" + std::string(name) + "'");
    return Template(it->second.get());
}

bool Templates::Has(std::string_view name) { return Registry().count(std::string(name)) > 0; }

std::unique_ptr<GameObject> Templates::Build(const Template& t) {
    if (!t) throw NullReferenceError("cannot instantiate a template reference that is none");
    std::unique_ptr<GameObject> root = GameObject::MakeDetached(t.name());
    t.entry_->builder(*root);
    return root;
}

GameObject& Templates::Place(std::unique_ptr<GameObject> root, GameObject* parent, Scene* scene) {
    // Taken before `root` is moved from; the object keeps its address when ownership changes
    // hands.
    GameObject& ref = *root;
    bool live;
    if (parent) {
        parent->AdoptAsLastChild(std::move(root));
        live = parent->live_;
    } else {
        root->SetSceneRecursive(scene);
        root->RefreshActiveInHierarchy();
        scene->roots_.push_back(std::move(root));
        // While the scene is not loaded or is still being built, the tree joins its roots without
        // being awakened here.
        live = scene->isLoaded() && !scene->building_;
    }
    if (live) Lifecycle::Awaken(ref);
    return ref;
}

namespace {
Scene& ActiveSceneFor(const Template& t) {
    Ref<Scene> scene = SceneManager::GetActiveScene();
    if (!scene)
        throw InvalidOperationError("cannot instantiate '" + t.name() + "': no scene is loaded to hold it");
    return *scene;
}
}  // namespace

GameObject& Templates::Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                                   Transform* parent) {
    // Looked up before Build, so that a call with no active scene throws without having run the
    // builder.
    Scene* scene = parent ? nullptr : &ActiveSceneFor(t);
    std::unique_ptr<GameObject> root = Build(t);
    GameObject* rawRoot = root.get();
    // The pose is set before the tree joins the running game so that Awake already sees it in place.
    if (parent) {
        // Adoption has to come first, because SetPositionAndRotation converts the world pose
        // through the parent. Going through Place would awaken the tree under a live parent before
        // its pose is set.
        parent->gameObject().AdoptAsLastChild(std::move(root));
        rawRoot->transform().SetPositionAndRotation(position, rotation);
        if (parent->gameObject().live_) Lifecycle::Awaken(*rawRoot);
        return *rawRoot;
    }
    // With no parent the world pose and the local pose are the same, so it can be set ahead of
    // Place.
    rawRoot->transform().SetPositionAndRotation(position, rotation);
    return Place(std::move(root), nullptr, scene);
}

GameObject& Templates::Instantiate(const Template& t, Transform* parent) {
    Scene* scene = parent ? nullptr : &ActiveSceneFor(t);
    std::unique_ptr<GameObject> root = Build(t);
    return Place(std::move(root), parent ? &parent->gameObject() : nullptr, scene);
}

GameObject& Templates::InstantiateInScene(const Template& t, Scene& scene, const Vec3& position,
                                          const Quat& rotation) {
    std::unique_ptr<GameObject> root = Build(t);
    root->transform().SetPositionAndRotation(position, rotation);
    return Place(std::move(root), nullptr, &scene);
}

}  // namespace engine
