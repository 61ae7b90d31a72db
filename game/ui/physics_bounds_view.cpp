/*
 * Keeps a pool of unit boxes and lays one over each enabled collider in every LateUpdate. Box
 * creates an entry when its index is first needed and later frames reuse it, while entries beyond
 * the current count are hidden, not destroyed. OnDisable hides the whole pool, and the next
 * LateUpdate switches on the boxes it needs.
 */
#include "game/ui/physics_bounds_view.h"

#include <memory>

#include "engine/core/find_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/primitive_meshes.h"

namespace Vorn::Utility::Debugger {

namespace {

engine::MaterialRef Glass(const char* name, engine::Color color) {
    auto material = std::make_shared<engine::Material>(name, color);
    material->shading = engine::ShadingModel::Unlit;
    material->blend = engine::BlendMode::Alpha;
    material->doubleSided = true;
    material->renderOrder = 100;
    return material;
}

}  // namespace

void PhysicsBoundsView::Awake() {
    solid_ = Glass("PhysicsBounds", engine::Color(0.2f, 0.9f, 1.0f, 0.25f));
    trigger_ = Glass("TriggerBounds", engine::Color(1.0f, 0.85f, 0.1f, 0.25f));
}

engine::MeshRenderer& PhysicsBoundsView::Box(size_t index) {
    // Also covers a slot whose box has been destroyed: the new box then takes that slot instead of
    // being appended, so the other indices stay valid.
    while (boxes_.size() <= index || !boxes_[index]) {
        engine::GameObject& box = gameObject().CreateChild("Bounds" + std::to_string(boxes_.size()));
        auto& renderer = box.AddComponent<engine::MeshRenderer>();
        renderer.mesh = engine::BoxMesh(engine::Vec3(1.0f));
        renderer.SetMaterials({solid_});
        if (index < boxes_.size()) {
            boxes_[index] = &renderer;
        } else {
            boxes_.emplace_back(&renderer);
        }
    }
    return *boxes_[index];
}

void PhysicsBoundsView::LateUpdate() {
    // Shown only while a developer looks: a search of the scenes per frame is fine here.
    size_t next = 0;
    for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>()) {
        if (!collider->enabled()) continue;
        const engine::Bounds bounds = collider->bounds();
        engine::MeshRenderer& box = Box(next++);
        box.gameObject().SetActive(true);
        box.SetMaterial(0, collider->isTrigger() ? trigger_ : solid_);
        engine::Transform& place = box.transform();
        // World bounds are aligned to the axes, so the box gets the identity rotation however the
        // collider is turned.
        place.SetPositionAndRotation(bounds.center, engine::Quat(1, 0, 0, 0));
        // The mesh has sides of 1, so the size serves as the scale. The minimum keeps flat
        // colliders visible: a size of (4, 0, 2) becomes (4, 0.05, 2).
        place.SetLocalScale(glm::max(bounds.size(), engine::Vec3(0.05f)));
    }
    for (size_t i = next; i < boxes_.size(); ++i) {
        if (engine::MeshRenderer* box = boxes_[i].Get()) box->gameObject().SetActive(false);
    }
    shown_ = static_cast<int>(next);
}

void PhysicsBoundsView::OnDisable() {
    for (auto& box : boxes_) {
        if (engine::MeshRenderer* renderer = box.Get()) renderer->gameObject().SetActive(false);
    }
    shown_ = 0;
}

}  // namespace Vorn::Utility::Debugger
