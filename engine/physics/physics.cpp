/*
 * Forwards static calls to the core of the current physics world, which is looked up anew on each
 * call, so no world is cached here. Casts pass their arguments on in the core's order, with a null
 * hit when the caller wants just a yes or no. The layer setting is inverted on the way, since the
 * core stores which layers collide and this interface speaks of ignoring.
 */
#include "engine/physics/physics.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/world_core.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

detail::WorldCore& World() { return PhysicsWorld::Current().core(); }

}  // namespace

Transform* RaycastHit::transform() const {
    // The body comes first, so a hit on a child collider gives the transform of the body that
    // carries it.
    if (Rigidbody* body = rigidbody.Get()) return &body->transform();
    if (Collider* c = collider.Get()) return &c->transform();
    return nullptr;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, bool hitTriggers) {
    return World().Raycast(origin, direction, maxDistance, mask, hitTriggers, &hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      bool hitTriggers) {
    return World().Raycast(origin, direction, maxDistance, mask, hitTriggers, nullptr);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, bool hitTriggers) {
    return World().SphereCast(origin, radius, direction, maxDistance, mask, hitTriggers, &hit);
}

Vec3 Physics::gravity() { return World().gravity(); }

void Physics::SetGravity(const Vec3& gravity) { World().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    World().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // Checked here because LayersCollide masks its arguments to five bits, so layer 32 would
    // silently read as layer 0.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        throw ArgumentError(fmt::format("layers {} and {} must both be within 0..31", layer1, layer2));
    }
    return !World().LayersCollide(layer1, layer2);
}

}  // namespace engine
