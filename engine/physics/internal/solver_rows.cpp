#include "engine/physics/internal/solver_rows.h"

#include <emmintrin.h>

namespace engine::detail {
namespace {

__m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

// x, y and z only: the fourth float of a vector is left as it was.
void StoreXyz(btVector3& v, __m128 value) {
    _mm_storel_pi(reinterpret_cast<__m64*>(v.m_floats), value);
    _mm_store_ss(v.m_floats + 2, _mm_movehl_ps(value, value));
}

// (a.x b.x + a.y b.y) + a.z b.z, as the scalar dot product adds them.
float Dot3(__m128 a, __m128 b) {
    const __m128 p = _mm_mul_ps(a, b);
    const __m128 y = _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1));
    return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(p, y), _mm_movehl_ps(p, p)));
}

// The row's change of relative velocity along it, weighed: as the scalar row computes it.
float Impulse(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    float delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    const float along1 = Dot3(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity)) +
                         Dot3(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    const float along2 = Dot3(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity)) +
                         Dot3(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    delta -= along1 * c.m_jacDiagABInv;
    delta -= along2 * c.m_jacDiagABInv;
    return delta;
}

// btSolverBody::internalApplyImpulse: linear ((normal invMass) delta) linearFactor, angular
// angularComponent (delta angularFactor); a static body's solver body has no original and takes none.
void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angularComponent, float delta) {
    if (!body.m_originalBody) return;
    const __m128 d = _mm_set1_ps(delta);
    const __m128 linear =
        _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), d), Load(body.m_linearFactor));
    StoreXyz(body.m_deltaLinearVelocity, _mm_add_ps(Load(body.m_deltaLinearVelocity), linear));
    const __m128 angular = _mm_mul_ps(Load(angularComponent), _mm_mul_ps(d, Load(body.m_angularFactor)));
    StoreXyz(body.m_deltaAngularVelocity, _mm_add_ps(Load(body.m_deltaAngularVelocity), angular));
}

// What the solver adds up to see whether another iteration is worth it; in double, as Bullet has it.
btScalar Residual(float delta, const btSolverConstraint& c) {
    return btScalar(double(delta) * (1.0 / double(c.m_jacDiagABInv)));
}

}  // namespace

namespace {

// Both rows: a contact's impulse only has a lower limit, a friction row's an upper one too.
template <bool kUpperLimit>
btScalar SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c) {
    float delta = Impulse(bodyA, bodyB, c);
    const float sum = btScalar(c.m_appliedImpulse) + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kUpperLimit && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    Apply(bodyA, c.m_contactNormal1, c.m_angularComponentA, delta);
    Apply(bodyB, c.m_contactNormal2, c.m_angularComponentB, delta);
    return Residual(delta, c);
}

}  // namespace

btScalar SolveRowLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c) {
    return SolveRow<false>(bodyA, bodyB, c);
}

btScalar SolveRowGeneric(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c) {
    return SolveRow<true>(bodyA, bodyB, c);
}

}  // namespace engine::detail
