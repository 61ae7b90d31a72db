// The solver's rows, packed, against Bullet's own scalar rows: the same impulses, velocities and
// residuals to the bit, for contact rows and friction rows, moving and static bodies, impulses held at
// either limit or between them.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/random.h"
#include "engine/physics/internal/solver_rows.h"

namespace engine::detail {
namespace {

// All 16 bytes are compared, so the unused fourth float counts as well. Unlike ==, memcmp tells
// 0.0 from -0.0.
bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 16) == 0; }

btVector3 RandomVector(Rng& rng, float reach) {
    btVector3 v(rng.Range(-reach, reach), rng.Range(-reach, reach), rng.Range(-reach, reach));
    v.m_floats[3] = rng.Range(-1.0f, 1.0f);  // whatever the fourth float holds stays as it is
    return v;
}

// The factors lock an axis now and then: y for rotation in about half the bodies, z for movement
// in about a fifth. The inverse mass is multiplied by the linear factor, so a locked z axis has
// inverse mass 0 and its linear velocity must come out unchanged.
btSolverBody RandomBody(Rng& rng, btRigidBody* original) {
    btSolverBody body{};
    body.m_deltaLinearVelocity = RandomVector(rng, 5.0f);
    body.m_deltaAngularVelocity = RandomVector(rng, 5.0f);
    body.m_angularFactor = btVector3(1, rng.value() < 0.5f ? 0.0f : 1.0f, 1);
    body.m_linearFactor = btVector3(1, 1, rng.value() < 0.2f ? 0.0f : 1.0f);
    const float inverseMass = rng.Range(0.001f, 2.0f);
    body.m_invMass = btVector3(inverseMass, inverseMass, inverseMass) * body.m_linearFactor;
    body.m_originalBody = original;
    return body;
}

// The ranges keep each row solvable: the lower limit is at most 0 and the upper at least 0, so
// they never cross, and m_jacDiagABInv stays at 0.01 or more because Bullet divides by it for the
// residual. The applied impulse starts anywhere from -3 to 3, so it may already lie outside the
// limits.
btSolverConstraint RandomRow(Rng& rng) {
    btSolverConstraint row{};
    row.m_relpos1CrossNormal = RandomVector(rng, 2.0f);
    row.m_contactNormal1 = RandomVector(rng, 1.0f);
    row.m_relpos2CrossNormal = RandomVector(rng, 2.0f);
    row.m_contactNormal2 = -row.m_contactNormal1;
    row.m_angularComponentA = RandomVector(rng, 3.0f);
    row.m_angularComponentB = RandomVector(rng, 3.0f);
    row.m_appliedImpulse = rng.Range(-3.0f, 3.0f);
    row.m_jacDiagABInv = rng.Range(0.01f, 4.0f);
    row.m_rhs = rng.Range(-20.0f, 20.0f);
    row.m_cfm = rng.value() < 0.5f ? 0.0f : rng.Range(0.0f, 0.1f);
    row.m_lowerLimit = rng.value() < 0.5f ? 0.0f : rng.Range(-4.0f, 0.0f);
    row.m_upperLimit = rng.Range(0.0f, 4.0f);
    return row;
}

struct RowCase {
    const char* name;
    bool generic;
};

class SolverRowsTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(SolverRowsTest, GiveBulletsScalarResultsToTheBit) {
    btSequentialImpulseConstraintSolver solver;
    // The scalar solvers are asked for by name, so the reference doesn't depend on which SIMD
    // variant Bullet would pick for this processor.
    const btSingleConstraintRowSolver reference = GetParam().generic
                                                      ? solver.getScalarConstraintRowSolverGeneric()
                                                      : solver.getScalarConstraintRowSolverLowerLimit();
    const btSingleConstraintRowSolver packed = GetParam().generic ? &SolveRowGeneric : &SolveRowLowerLimit;
    // A static body's solver body has no original and takes no impulse.
    btRigidBody original(1.0f, nullptr, nullptr);
    btRigidBody* moving = &original;
    // The seed is fixed, so the row number in a failure message leads back to the same row on the
    // next run.
    Rng rng(11);
    int atLower = 0, atUpper = 0, between = 0;
    for (int n = 0; n < 20000; ++n) {
        const btSolverConstraint row = RandomRow(rng);
        btSolverBody a = RandomBody(rng, moving);
        // About 40% of the second bodies are static; the first body always moves.
        btSolverBody b = RandomBody(rng, rng.value() < 0.4f ? nullptr : moving);
        // A solver writes the new m_appliedImpulse into its row, so each gets a copy, and the
        // untouched row keeps the limits for the counts below.
        btSolverConstraint rowA = row;
        btSolverConstraint rowB = row;
        btSolverBody a1 = a, b1 = b, a2 = a, b2 = b;
        const btScalar expected = reference(a1, b1, rowA);
        const btScalar got = packed(a2, b2, rowB);
        ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << "row " << n;
        ASSERT_EQ(std::memcmp(&rowA.m_appliedImpulse, &rowB.m_appliedImpulse, sizeof(btScalar)), 0) << n;
        ASSERT_TRUE(SameBits(a1.m_deltaLinearVelocity, a2.m_deltaLinearVelocity)) << "row " << n;
        ASSERT_TRUE(SameBits(a1.m_deltaAngularVelocity, a2.m_deltaAngularVelocity)) << "row " << n;
        ASSERT_TRUE(SameBits(b1.m_deltaLinearVelocity, b2.m_deltaLinearVelocity)) << "row " << n;
        ASSERT_TRUE(SameBits(b1.m_deltaAngularVelocity, b2.m_deltaAngularVelocity)) << "row " << n;
        // Exact equality works here because a clamped impulse is the limit itself, copied and not
        // computed. Contact rows have no upper clamp, so for them everything off the lower limit
        // counts as between, even beyond m_upperLimit.
        if (rowA.m_appliedImpulse == row.m_lowerLimit) {
            ++atLower;
        } else if (GetParam().generic && rowA.m_appliedImpulse == row.m_upperLimit) {
            ++atUpper;
        } else {
            ++between;
        }
    }
    // Every branch was taken many times.
    EXPECT_GT(atLower, 1000);
    EXPECT_GT(between, 1000);
    if (GetParam().generic) {
        EXPECT_GT(atUpper, 1000);
    }
}

// The name becomes the last part of the test's name, as in
// Rows/SolverRowsTest.GiveBulletsScalarResultsToTheBit/Contact.
INSTANTIATE_TEST_SUITE_P(Rows, SolverRowsTest,
                         ::testing::Values(RowCase{"Contact", false}, RowCase{"Friction", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::detail
