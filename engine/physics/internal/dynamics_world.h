#pragma once
// Bullet's dynamics world, with the lists that gather a step's islands for the solver held here, where
// they can be given room ahead (Bullet keeps its own inside its source). While the world holds no joint
// (the engine makes none) the islands go to the solver exactly as Bullet's own gathering sends them:
// whole islands, in Bullet's order, in batches of more than `m_minimumSolverBatchSize` manifolds, the
// rest after the last island. With a joint, Bullet's own gathering takes over.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);

    void ReserveBatches(int bodies, int manifolds);

protected:
    void solveConstraints(btContactSolverInfo& info) override;

private:
    class Batches final : public btSimulationIslandManager::IslandCallback {
    public:
        void Begin(btConstraintSolver& solver, btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                   btDispatcher* dispatcher);
        void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                           int numManifolds, int islandId) override;
        // Solves what has gathered, even nothing, as Bullet's gathering does after the last island.
        void Solve();
        void Reserve(int bodies, int manifolds);

    private:
        btConstraintSolver* solver_ = nullptr;
        btContactSolverInfo* info_ = nullptr;
        btIDebugDraw* debugDrawer_ = nullptr;
        btDispatcher* dispatcher_ = nullptr;
        btAlignedObjectArray<btCollisionObject*> bodies_;
        btAlignedObjectArray<btPersistentManifold*> manifolds_;
    };
    Batches batches_;
};

}  // namespace engine::detail
