#pragma once
// An exact sweep of a sphere against the triangles of a mesh: the face, the edges (as cylinders) and the
// corners (as spheres) of each triangle the swept box reaches. Bullet's general sweep advances in small
// steps and costs several microseconds; vehicles probe the road with sphere casts every step.
#include <btBulletCollisionCommon.h>

namespace engine::detail {

struct SweepHit {
    btScalar distance = 0.0f;  // how far the centre travels
    btVector3 point;           // where the sphere touches, in world space
    btVector3 normal;          // of the surface, facing the sphere
    int triangle = -1;
};

// Sweeps from `from` along the unit `direction` for at most `length`. Triangles the sphere overlaps at the
// start are passed over. True with `hit` set when the sphere touches a triangle nearer than `hit.distance`
// (set it to `length` or to a nearer hit found elsewhere).
bool SweepSphere(btBvhTriangleMeshShape& mesh, const btTransform& pose, const btVector3& from,
                 const btVector3& direction, btScalar radius, SweepHit& hit);

}  // namespace engine::detail
