/*
 * Connects a collider component to the physics world through its ColliderCore. Enabling hands the
 * core to the current world; later changes go to the world in core_->world, and are only recorded
 * on this side while that is null.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/physics/internal/body_core.h"
#include "engine/physics/internal/collider_core.h"
#include "engine/physics/internal/world_core.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() : core_(std::make_unique<detail::ColliderCore>(*this)) {}

Collider::~Collider() = default;

void Collider::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Lifecycle::SyncComponent(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (core_->world) core_->world->ReplaceCollider(*core_);
}

Rigidbody* Collider::attachedRigidbody() const {
    using Home = detail::ColliderCore::Home;
    // A collider already placed knows its body, which saves the walk up the hierarchy.
    if ((core_->home == Home::Child || core_->home == Home::Standalone) && core_->body)
        return &core_->body->owner;
    for (GameObject* go = &gameObject(); go; go = go->parent()) {
        // An inactive object is skipped, not a stopping point: the search goes on with its
        // parents.
        if (!go->activeInHierarchy()) continue;
        if (auto* body = go->GetComponent<Rigidbody>()) return body;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    // Pending changes are applied first, so the box reflects setters called just before.
    if (core_->world) core_->world->Flush();
    return core_->WorldBounds();
}

void Collider::OnEnable() { PhysicsWorld::Current().core().ColliderEnabled(*core_); }

void Collider::OnDisable() {
    if (core_->world) core_->world->ColliderDisabled(*core_);
}

void Collider::OnTransformParentChanged() {
    if (core_->world) core_->world->ReplaceCollider(*core_);
}

void Collider::ShapeChanged() {
    // Marked before the world is checked, so a change made outside the world is not forgotten.
    core_->shapeStale = true;
    if (core_->world) core_->world->ReshapeCollider(*core_);
}

void Collider::CenterChanged() {
    core_->placeStale = true;
    if (core_->world) core_->world->CenterMoved(*core_);
}

}  // namespace engine
