#pragma once
// The exact contacts of a capsule with one triangle. The capsule's axis is clipped to the prism over the
// triangle, giving up to two face contacts (a capsule lying on the road rests on both ends); beside the
// triangle the nearest points of axis and edges give one. An axis that reaches or crosses the triangle's
// plane within the triangle is deep penetration, left to Bullet's general test.
#include <LinearMath/btVector3.h>

namespace engine::detail {

struct CapsuleContact {
    btVector3 normal;  // from the triangle toward the capsule
    btVector3 point;   // on the triangle
    btScalar depth;    // negative while overlapping
};

inline constexpr int kDeepPenetration = -1;

// What the test needs of a triangle whatever the capsule: its corners, its face (as the corners' cross
// product, its squared length and length, and unit), and each edge's inward direction in the face's plane
// with its squared length. A pair that meets the same triangle step after step works it out once.
struct TriangleFrame {
    btVector3 v[3];
    btVector3 face;  // (v1 - v0) x (v2 - v0)
    btVector3 unit;  // face / |face|; zero for a degenerate triangle
    btVector3 inward[3];
    btScalar area2;
    btScalar area;
    btScalar inward2[3];
};

void PrepareTriangle(const btVector3* triangle, TriangleFrame& frame);

// The capsule's axis runs from p to q. Contacts are reported up to `reach` from the axis (the radius plus
// the contact margin). Returns the number of contacts written (0..2) or kDeepPenetration.
int CapsuleTriangleContacts(const btVector3& p, const btVector3& q, btScalar radius, btScalar reach,
                            const btVector3* triangle, CapsuleContact* out);
// The same test on a prepared triangle: the same contacts, bit for bit.
int CapsuleTriangleContacts(const btVector3& p, const btVector3& q, btScalar radius, btScalar reach,
                            const TriangleFrame& triangle, CapsuleContact* out);

}  // namespace engine::detail
