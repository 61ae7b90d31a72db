/*
 * Reads the tag behind each of two broadphase proxies and rejects the pair at the first rule that
 * fails, so the layer lookup runs only for pairs that passed the rest.
 */
#include "engine/physics/internal/overlap_filter.h"

#include "engine/core/game_object.h"
#include "engine/physics/internal/body_core.h"
#include "engine/physics/internal/collider_core.h"
#include "engine/physics/internal/world_core.h"

namespace engine::detail {
namespace {

// A tag with a collider is a standalone object, which doesn't count as dynamic even when the body
// it follows is.
bool IsDynamic(const ObjectTag& tag) { return tag.body && !tag.body->kinematic && !tag.collider; }

}  // namespace

const ObjectTag* OverlapFilter::TagOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

// A tag without a collider must have a body, which is read unchecked.
int OverlapFilter::LayerOf(const ObjectTag& tag) {
    if (tag.collider) return tag.collider->owner.gameObject().layer();
    return tag.body->owner.gameObject().layer();
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return false;
    if (!a->body && !b->body) return false;
    if (a->body == b->body) return false;
    if (!a->trigger && !b->trigger && !IsDynamic(*a) && !IsDynamic(*b)) return false;
    return world_.LayersCollide(LayerOf(*a), LayerOf(*b));
}

}  // namespace engine::detail
