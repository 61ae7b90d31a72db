#include "engine/physics/internal/step_storage.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine::detail {
namespace {

// Stand-in proxies take identifiers far above those the broadphase hands out (one per object made).
constexpr int kStandInIds = 1 << 30;

// Islands built for room only are handed to nobody.
struct NoSolve final : btSimulationIslandManager::IslandCallback {
    void processIsland(btCollisionObject**, int, btPersistentManifold**, int, int) override {}
};

}  // namespace

StepRoom StepRoom::For(int bodies, int objects) {
    // At least one body is assumed, so the sizes stay positive for an empty world. 20 bodies give
    // 160 manifolds, 200 pairs and 320 contacts.
    const int field = std::max(bodies, 1);
    StepRoom room;
    room.objects = std::max(objects, bodies) + 1;
    room.manifolds = 8 * field;
    room.pairs = 10 * field;
    room.contacts = 16 * field;
    return room;
}

void ReservePairs(btOverlappingPairCache& cache, btOverlapFilterCallback* filter, btDispatcher& dispatcher,
                  int pairs) {
    const int missing = pairs - cache.getNumOverlappingPairs();
    if (missing <= 0) return;
    const btVector3 zero(0.0f, 0.0f, 0.0f);
    const int all = btBroadphaseProxy::AllFilter;
    btBroadphaseProxy hub(zero, zero, nullptr, all, all);
    hub.m_uniqueId = kStandInIds;
    // The cache keeps pointers to these proxies, so the vector gets its full size before any pair
    // is added, and the pairs are removed before it goes out of scope.
    std::vector<btBroadphaseProxy> others(size_t(missing), btBroadphaseProxy(zero, zero, nullptr, all, all));
    for (int i = 0; i < missing; ++i) others[size_t(i)].m_uniqueId = kStandInIds + 1 + i;
    cache.setOverlapFilterCallback(nullptr);
    for (btBroadphaseProxy& other : others) cache.addOverlappingPair(&hub, &other);
    for (int i = missing - 1; i >= 0; --i) cache.removeOverlappingPair(&hub, &others[size_t(i)], &dispatcher);
    cache.setOverlapFilterCallback(filter);
}

void ReserveIslands(btSimulationIslandManager& islands, int bodies, int manifolds) {
    // With fewer than two bodies there is no neighbour to pair, and the modulo below would divide
    // by zero.
    if (bodies < 2) return;
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1;
    btDefaultCollisionConfiguration configuration(pools);
    btCollisionDispatcher dispatcher(&configuration);
    btSimpleBroadphase broadphase(bodies);
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btSphereShape sphere(0.5f);
    // A row of touching spheres: one island of every body.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (int i = 0; i < bodies; ++i) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&sphere);
        // A new collision object is flagged static, and static objects do not join islands;
        // clearing the flags lets these merge.
        object->setCollisionFlags(0);
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(0.9f * float(i), 0.0f, 0.0f));
        object->setWorldTransform(pose);
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
    world.updateAabbs();
    broadphase.calculateOverlappingPairs(&dispatcher);
    for (int i = 0; i < manifolds; ++i) {
        // Manifolds go round the neighbouring pairs: with 4 bodies they join 0-1, 1-2, 2-3, then
        // 0-1 again.
        const int a = i % (bodies - 1);
        dispatcher.getNewManifold(objects[size_t(a)].get(), objects[size_t(a + 1)].get());
    }
    islands.updateActivationState(&world, &dispatcher);
    islands.storeIslandActivationState(&world);
    NoSolve none;
    islands.buildAndProcessIslands(&dispatcher, &world, &none);
    while (dispatcher.getNumManifolds() > 0) {
        dispatcher.releaseManifold(dispatcher.getManifoldByIndexInternal(dispatcher.getNumManifolds() - 1));
    }
    for (const auto& object : objects) world.removeCollisionObject(object.get());
}

}  // namespace engine::detail
