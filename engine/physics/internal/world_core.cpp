#include "engine/physics/internal/world_core.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/body_core.h"
#include "engine/physics/internal/bullet_allocations.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/collider_core.h"

namespace engine::detail {
namespace {

constexpr int kManifoldPool = 512;
constexpr int kAlgorithmPool = 1024;

constexpr int kSolverIterations = 6;

bool AdjustEdgeContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                       const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    // Manifolds between a convex shape and a mesh keep the mesh second.
    const btCollisionShape* shape = wrap1->getCollisionShape();
    if (shape->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return false;
    // A contact along the face normal has nothing to correct; only edge and corner contacts do.
    const auto* triangle = static_cast<const btTriangleShape*>(shape);
    const btVector3* v = triangle->m_vertices1;
    const btVector3 face = wrap1->getWorldTransform().getBasis() * (v[1] - v[0]).cross(v[2] - v[0]);
    const btScalar along = face.dot(point.m_normalWorldOnB);
    if (along * along > 0.99999f * face.length2()) return false;
    btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
    return false;
}

}  // namespace

WorldCore::WorldCore() : filter_(*this) {
    InstallAllocationCounter();
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, megabytes made up
    // front and every page of them touched; a race of 100 drivers peaks at about 320 manifolds over 380
    // pairs (a compound pair takes two algorithms). Past a pool's end Bullet takes memory from the heap,
    // which the benchmarks count.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<ReservingDispatcher>(configuration_.get());
    btCollisionAlgorithmCreateFunc* general =
        configuration_->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE);
    capsuleMesh_.general = general;
    meshCapsule_.general = general;
    capsuleMesh_.lists = &leafLists_;
    meshCapsule_.lists = &leafLists_;
    meshCapsule_.m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE,
                                             &capsuleMesh_);
    dispatcher_->registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                             &meshCapsule_);
    // Every body is a compound, most of them of one collider.
    compoundBoth_.general =
        configuration_->getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
    dispatcher_->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &compoundBoth_);
    compoundFirst_.general =
        configuration_->getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    compoundSecond_.general =
        configuration_->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
    for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
        if (other == COMPOUND_SHAPE_PROXYTYPE) continue;
        // Bullet's compound algorithm serves a compound against any other shape; a pair it leaves to
        // something else keeps that.
        if (configuration_->getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other) == compoundFirst_.general) {
            dispatcher_->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, &compoundFirst_);
        }
        if (configuration_->getCollisionAlgorithmCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE) == compoundSecond_.general) {
            dispatcher_->registerCollisionCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, &compoundSecond_);
        }
    }
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // A moving body's box in the broadphase reaches half its size ahead in the direction it moves, so a
    // car at race speed re-files its box every few steps instead of every step.
    broadphase_->m_prediction = 0.5f;
    solver_ = std::make_unique<PackedRowSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get());
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // The solver stops iterating once an iteration changes the impulses by next to nothing: a car
    // resting on the road, its turning locked, is solved in two or three. Six at most: the steps that
    // would take more are cars pressing into each other or onto the road's joins, where the last
    // iterations move the impulses by little and cost a fifth of the race's physics.
    world_->getSolverInfo().m_leastSquaresResidualThreshold = 1e-9f;
    world_->getSolverInfo().m_numIterations = kSolverIterations;
    // Static objects are refreshed when they move; the rest are active and refreshed every step.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    gContactAddedCallback = AdjustEdgeContact;
    castSphere_ = std::make_unique<btSphereShape>(0.5f);
    layerMasks_.fill(0xffffffffu);
    bodies_.reserve(64);
    standalones_.reserve(256);
    pendingBodies_.reserve(64);
    pendingColliders_.reserve(256);
    flushBodies_.reserve(64);
    flushColliders_.reserve(256);
    movedBounds_.reserve(64);
}

WorldCore::~WorldCore() {
    // Every scene is unloaded before the world goes, so this only unties what something kept alive.
    for (ColliderCore* c : standalones_) {
        world_->removeCollisionObject(c->object.get());
        c->object.reset();
        c->home = ColliderCore::Home::None;
        c->world = nullptr;
    }
    meshes_.clear();
    for (BodyCore* b : bodies_) {
        world_->removeRigidBody(b->body.get());
        for (ColliderCore* c : b->solid) {
            c->home = ColliderCore::Home::None;
            c->world = nullptr;
        }
        while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(0);
        b->solid.clear();
        b->attached.clear();
        b->inWorld = false;
        b->world = nullptr;
    }
    for (const Ref<Rigidbody>& ref : pendingBodies_) {
        if (Rigidbody* rb = ref.Get(); rb && rb->core().world == this) {
            rb->core().world = nullptr;
            rb->core().pending = false;
        }
    }
    for (const Ref<Collider>& ref : pendingColliders_) {
        if (Collider* c = ref.Get(); c && c->core().world == this) {
            c->core().world = nullptr;
            c->core().home = ColliderCore::Home::None;
        }
    }
    if (gContactAddedCallback == AdjustEdgeContact) gContactAddedCallback = nullptr;
}

size_t WorldCore::colliderCount() const {
    size_t count = standalones_.size();
    for (const BodyCore* b : bodies_) count += b->solid.size();
    return count;
}

// --- Registration -----------------------------------------------------------------------------------

void WorldCore::BodyEnabled(BodyCore& body) {
    body.world = this;
    RebuildBody(body);
}

void WorldCore::RebuildBody(BodyCore& body) {
    if (body.world != this || body.pending) return;
    body.pending = true;
    pendingBodies_.emplace_back(&body.owner);
}

void WorldCore::BodyDisabled(BodyCore& body) {
    body.pending = false;
    body.world = nullptr;
    if (body.inWorld) RemoveBodyFromWorld(body, true);
}

void WorldCore::DropBody(BodyCore& body) {
    body.pending = false;
    body.world = nullptr;
    if (body.inWorld) RemoveBodyFromWorld(body, false);
}

void WorldCore::ColliderEnabled(ColliderCore& collider) {
    const bool queued = collider.world == this && collider.home == ColliderCore::Home::Pending;
    collider.world = this;
    MakeMeshShapeNow(collider);
    if (queued) return;
    collider.home = ColliderCore::Home::Pending;
    pendingColliders_.emplace_back(&collider.owner);
}

void WorldCore::MakeMeshShapeNow(ColliderCore& collider) {
    if (collider.shape && !collider.shapeStale) return;
    const ShapeDescription description = collider.Describe();
    if (description.kind == ShapeDescription::Kind::Mesh && CanBuildShape(description)) {
        collider.EnsureShape();
    }
}

void WorldCore::ColliderDisabled(ColliderCore& collider) {
    collider.world = nullptr;
    if (collider.home == ColliderCore::Home::Child || collider.home == ColliderCore::Home::Standalone) {
        Unplace(collider, true);
    } else {
        collider.home = ColliderCore::Home::None;
    }
}

void WorldCore::DropCollider(ColliderCore& collider) {
    collider.world = nullptr;
    if (collider.home == ColliderCore::Home::Child || collider.home == ColliderCore::Home::Standalone) {
        Unplace(collider, false);
    } else {
        collider.home = ColliderCore::Home::None;
    }
}

void WorldCore::ReplaceCollider(ColliderCore& collider) {
    if (collider.home == ColliderCore::Home::Child || collider.home == ColliderCore::Home::Standalone) {
        // The collider may be gone once its exit callbacks have run.
        Ref<Collider> ref(collider.owner);
        Unplace(collider, true);
        if (!ref) return;
    }
    if (collider.world == this && collider.owner.isActiveAndEnabled()) ColliderEnabled(collider);
}

void WorldCore::ReshapeCollider(ColliderCore& collider) {
    collider.shapeStale = true;
    if (collider.home == ColliderCore::Home::Child) {
        RebuildBody(*collider.body);
    } else if (collider.home == ColliderCore::Home::Standalone && !collider.body &&
               collider.isConcave() == collider.shape.concave) {
        // A static collider takes its new shape in place, so that its contacts carry on.
        world_->removeCollisionObject(collider.object.get());
        if (!collider.EnsureShape()) {
            collider.object.reset();
            collider.home = ColliderCore::Home::None;
            std::erase(standalones_, &collider);
            std::erase(meshes_, &collider);
            Ref<Collider> ref(collider.owner);
            contacts_.Forget(collider, true);
            if (ref) ref->core().home = ColliderCore::Home::Refused;
            return;
        }
        collider.object->setCollisionShape(collider.shape.shape.get());
        collider.object->setWorldTransform(collider.StaticPose());
        world_->addCollisionObject(collider.object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
    } else {
        ReplaceCollider(collider);
    }
}

void WorldCore::BoundsMoved(BodyCore& body) {
    if (body.boundsMoved || !body.inWorld) return;
    body.boundsMoved = true;
    movedBounds_.emplace_back(&body.owner);
}

void WorldCore::RefreshMovedBounds() {
    for (const Ref<Rigidbody>& ref : movedBounds_) {
        Rigidbody* rb = ref.Get();
        if (!rb) continue;
        BodyCore& body = rb->core();
        if (body.boundsMoved && body.inWorld && body.world == this) world_->updateSingleAabb(body.body.get());
        body.boundsMoved = false;
    }
    movedBounds_.clear();
}

// --- Taking apart -------------------------------------------------------------------------------------

void WorldCore::Unplace(ColliderCore& collider, bool report) {
    BodyCore* body = collider.body;
    if (collider.home == ColliderCore::Home::Child && body) {
        const int index = collider.childIndex;
        const int last = int(body->solid.size()) - 1;
        // Bullet moves the last child into the freed place; the collider list follows it.
        body->compound->removeChildShapeByIndex(index);
        body->solid[size_t(index)] = body->solid[size_t(last)];
        body->solid[size_t(index)]->childIndex = index;
        body->solid.pop_back();
        if (body->inWorld) RebuildBody(*body);
    } else if (collider.home == ColliderCore::Home::Standalone && collider.object) {
        world_->removeCollisionObject(collider.object.get());
        std::erase(standalones_, &collider);
        std::erase(meshes_, &collider);
        if (body) std::erase(body->attached, &collider);
        collider.object.reset();
    }
    collider.home = ColliderCore::Home::None;
    collider.childIndex = -1;
    // Last: the exit callbacks may destroy the collider. `body` stays set for them to find the body's
    // object; it is not read again until the collider is placed anew.
    contacts_.Forget(collider, report);
}

void WorldCore::RemoveBodyFromWorld(BodyCore& body, bool report) {
    world_->removeRigidBody(body.body.get());
    body.inWorld = false;
    std::erase(bodies_, &body);
    std::vector<Ref<Collider>> members;
    for (ColliderCore* c : body.solid) members.emplace_back(&c->owner);
    for (ColliderCore* c : body.attached) members.emplace_back(&c->owner);
    for (const Ref<Collider>& ref : members) {
        Collider* c = ref.Get();
        if (!c) continue;
        ColliderCore& core = c->core();
        if (core.body != &body) continue;
        if (core.home == ColliderCore::Home::Child || core.home == ColliderCore::Home::Standalone) {
            Unplace(core, report);
        }
        // Colliders that stay enabled fall back to the next body up, or stand alone.
        c = ref.Get();
        if (c && c->core().world == this && c->core().home == ColliderCore::Home::None &&
            c->isActiveAndEnabled()) {
            ColliderEnabled(c->core());
        }
    }
    body.solid.clear();
    body.attached.clear();
}

// --- Settings -----------------------------------------------------------------------------------------

Vec3 WorldCore::gravity() const { return FromBt(world_->getGravity()); }

void WorldCore::SetGravity(const Vec3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        throw ArgumentError("gravity must be finite");
    }
    world_->setGravity(ToBt(gravity));
    for (BodyCore* b : bodies_) b->ApplyGravity(world_->getGravity());
}

void WorldCore::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        throw ArgumentError(fmt::format("layers {} and {} must both be within 0..31", a, b));
    }
    if (collide) {
        layerMasks_[size_t(a)] |= 1u << b;
        layerMasks_[size_t(b)] |= 1u << a;
    } else {
        layerMasks_[size_t(a)] &= ~(1u << b);
        layerMasks_[size_t(b)] &= ~(1u << a);
    }
}

}  // namespace engine::detail
