#pragma once
// The solver's innermost step, one constraint row between two bodies, written with packed SSE
// arithmetic. The Bullet build we link runs its scalar version, about a tenth of a race's physics; these
// give the same results to the bit: every product is the same product, lane by lane, and every sum is
// added in the scalar order ((x + y) + z, the linear part before the angular one), so a race goes
// exactly as it did.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>

namespace engine::detail {

// A contact's normal row: the impulse never goes below the row's lower limit.
btScalar SolveRowLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);
// A friction row: the impulse stays between the lower and upper limits.
btScalar SolveRowGeneric(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);

// Bullet's sequential impulse solver with the rows above. Bullet puts its own rows back whenever the
// solver mode changes (the first solve included), so they are put in again after every setup.
class PackedRowSolver final : public btSequentialImpulseConstraintSolver {
public:
    PackedRowSolver() { UseRows(); }

    // Room for a solve of `bodies` bodies and `contacts` contact points, each with its friction row, so
    // that a solve within that allocates nothing.
    void Reserve(int bodies, int contacts) {
        m_tmpSolverBodyPool.reserve(bodies);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(contacts);
    }

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
        const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
        UseRows();
        return result;
    }

private:
    void UseRows() {
        setConstraintRowSolverLowerLimit(&SolveRowLowerLimit);
        setConstraintRowSolverGeneric(&SolveRowGeneric);
    }
};

}  // namespace engine::detail
