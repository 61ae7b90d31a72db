#pragma once
// Decides which pairs of objects the broadphase passes on, as the usual rules go: nothing between two
// static colliders or within one body; two solid colliders only when one of them is on a dynamic body;
// a trigger with anything that has a body; and only between layers that collide.
#include <btBulletCollisionCommon.h>

namespace engine::detail {

class WorldCore;
struct ObjectTag;

class OverlapFilter final : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const WorldCore& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    static const ObjectTag* TagOf(const btCollisionObject* object);
    // The layer a tag answers to: its collider's object, or for a compound its body's object.
    static int LayerOf(const ObjectTag& tag);

private:
    const WorldCore& world_;
};

}  // namespace engine::detail
