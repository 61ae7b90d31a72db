/*
 * Gathers the simulation islands of a step into batches and passes them to the constraint solver.
 * Begin stores the step's solver and settings, the island manager calls processIsland for its
 * islands, and a last Solve takes what remains. The order matters, because processIsland and Solve
 * use the pointers that Begin stored.
 */
#include "engine/physics/internal/dynamics_world.h"

namespace engine::detail {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

void DynamicsWorld::ReserveBatches(int bodies, int manifolds) { batches_.Reserve(bodies, manifolds); }

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    // The batches pass no constraints to the solver, so a world that has some uses the base class
    // instead.
    if (getNumConstraints() > 0) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    batches_.Begin(*m_constraintSolver, info, getDebugDrawer(), getDispatcher());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &batches_);
    batches_.Solve();
    m_constraintSolver->allSolved(info, getDebugDrawer());
}

void DynamicsWorld::Batches::Begin(btConstraintSolver& solver, btContactSolverInfo& info,
                                   btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    solver_ = &solver;
    info_ = &info;
    debugDrawer_ = debugDrawer;
    dispatcher_ = dispatcher;
    // Resizing to 0 empties the lists but keeps their memory, so room reserved earlier serves
    // every step.
    bodies_.resize(0);
    manifolds_.resize(0);
}

void DynamicsWorld::Batches::processIsland(btCollisionObject** bodies, int numBodies,
                                           btPersistentManifold** manifolds, int numManifolds, int islandId) {
    if (islandId < 0 || info_->m_minimumSolverBatchSize <= 1) {
        // Islands not split, or not batched: each goes to the solver as it comes.
        solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, nullptr, 0, *info_, debugDrawer_,
                            dispatcher_);
        return;
    }
    for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
    for (int i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
    // The test follows the whole island, so islands are not split. With a batch size of 100,
    // islands of 60 and 50 manifolds are solved together once the count reaches 110.
    if (manifolds_.size() > info_->m_minimumSolverBatchSize) Solve();
}

void DynamicsWorld::Batches::Solve() {
    // An empty list has no first element to point at, so it is passed as nullptr.
    solver_->solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(),
                        manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(), nullptr, 0, *info_,
                        debugDrawer_, dispatcher_);
    bodies_.resize(0);
    manifolds_.resize(0);
}

void DynamicsWorld::Batches::Reserve(int bodies, int manifolds) {
    bodies_.reserve(bodies);
    manifolds_.reserve(manifolds);
}

}  // namespace engine::detail
