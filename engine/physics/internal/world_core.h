#pragma once
// The physics world behind PhysicsWorld: Bullet's world and the bookkeeping that ties its objects to
// components. Components tell it when they are enabled, disabled or changed; it builds lazily (at the
// next step or query) so that a scene being set up builds each body once.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/capsule_mesh_algorithm.h"
#include "engine/physics/internal/contact_tracker.h"
#include "engine/physics/internal/dynamics_world.h"
#include "engine/physics/internal/mesh_shape_cache.h"
#include "engine/physics/internal/overlap_filter.h"
#include "engine/physics/internal/single_child_compound_algorithm.h"
#include "engine/physics/internal/solver_rows.h"
#include "engine/physics/internal/step_storage.h"
#include "engine/physics/rigidbody.h"

namespace engine {
struct RaycastHit;
}

namespace engine::detail {

class BodyCore;
class ColliderCore;

class WorldCore {
public:
    WorldCore();
    ~WorldCore();
    WorldCore(const WorldCore&) = delete;
    WorldCore& operator=(const WorldCore&) = delete;

    // From the components' lifecycle.
    void BodyEnabled(BodyCore& body);
    void BodyDisabled(BodyCore& body);
    // A concave mesh's shape is made as the collider joins or takes its mesh (while a level loads), not
    // at the flush inside the next step; the rest waits for the flush.
    void ColliderEnabled(ColliderCore& collider);
    void ColliderDisabled(ColliderCore& collider);
    // The collider must be placed again: its trigger flag, its parent or its shape changed.
    void ReplaceCollider(ColliderCore& collider);
    // The collider's shape changed: a static collider takes it in place, a body's child with a rebuild.
    void ReshapeCollider(ColliderCore& collider);
    // A static collider goes to its new centre now; children and followers follow at the next step.
    void CenterMoved(ColliderCore& collider);
    // The body must be built again: its centre of mass, kinematic flag or one of its shapes changed.
    void RebuildBody(BodyCore& body);
    // A core destroyed while still known (no OnDisable reached it) is taken out without callbacks.
    void DropBody(BodyCore& body);
    void DropCollider(ColliderCore& collider);

    // A body teleported by code: its box in the broadphase follows before the next query, or with the
    // step, which brings every body's box up to date anyway.
    void BoundsMoved(BodyCore& body);
    // Builds everything enabled or changed since the last flush.
    void Flush();
    void Step(float dt);

    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 bool hitTriggers, RaycastHit* hit);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    LayerMask mask, bool hitTriggers, RaycastHit* hit);

    Vec3 gravity() const;
    void SetGravity(const Vec3& gravity);
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return (layerMasks_[a & 31] >> (b & 31)) & 1u; }

    btDiscreteDynamicsWorld& world() { return *world_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const;
    uint64_t buildCount() const { return builds_; }
    MeshShapeCache& meshShapes() { return meshShapes_; }
    void CountBuild() { ++builds_; }

private:
    void MakeMeshShapeNow(ColliderCore& collider);
    void Place(ColliderCore& collider);
    void Build(BodyCore& body);
    void AddChildren(BodyCore& body);
    void ComputeMass(BodyCore& body);
    void AddStandalone(ColliderCore& collider, BodyCore* follow);
    // Takes the collider out of Bullet and out of its body; its contacts end with exit callbacks.
    void Unplace(ColliderCore& collider, bool report);
    void RemoveBodyFromWorld(BodyCore& body, bool report);
    static BodyCore* FindBody(const ColliderCore& collider);

    // Gives the step's arrays room for the bodies in the world, when there are more than ever before.
    void ReserveForBodies();
    void RefreshMovedBounds();
    void BeforeStep(float dt);
    void FollowTransform(BodyCore& body);
    void UpdateChildren(BodyCore& body);
    void PlaceFollowers(BodyCore& body);
    void PlaceStatics();
    void PlaceStatic(ColliderCore& collider);
    void AfterStep();

    // These outlive the dispatcher that uses them.
    LeafLists leafLists_;
    CapsuleMeshAlgorithm::CreateFunc capsuleMesh_;
    CapsuleMeshAlgorithm::CreateFunc meshCapsule_;
    SingleChildCompoundAlgorithm::CreateFunc compoundFirst_;
    SingleChildCompoundAlgorithm::CreateFunc compoundSecond_;
    SingleChildCompoundAlgorithm::CreateFunc compoundBoth_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<ReservingDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<PackedRowSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;
    std::unique_ptr<btSphereShape> castSphere_;
    OverlapFilter filter_;
    ContactTracker contacts_;

    std::vector<BodyCore*> bodies_;           // in the world, in the order they were built
    std::vector<ColliderCore*> standalones_;  // static colliders and followers, in the world
    std::vector<ColliderCore*> meshes_;       // the concave ones among them, which casts sweep by hand
    // Waiting for the next flush, by handle: anything may be destroyed before it comes.
    std::vector<Ref<Rigidbody>> pendingBodies_;
    std::vector<Ref<Collider>> pendingColliders_;
    std::vector<Ref<Rigidbody>> flushBodies_;
    std::vector<Ref<Collider>> flushColliders_;
    std::vector<Ref<Rigidbody>> movedBounds_;
    std::array<uint32_t, 32> layerMasks_;
    int roomForBodies_ = 0;
    uint32_t nextSerial_ = 0;
    uint64_t builds_ = 0;
    MeshShapeCache meshShapes_;
    bool stepping_ = false;
    bool flushing_ = false;
};

}  // namespace engine::detail
