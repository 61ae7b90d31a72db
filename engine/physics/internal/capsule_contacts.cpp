#include "engine/physics/internal/capsule_contacts.h"

#include <algorithm>

namespace engine::detail {
namespace {

// The nearest points of segments p0p1 and q0q1; returns the squared distance.
btScalar NearestPoints(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1,
                       btVector3& onP, btVector3& onQ) {
    const btVector3 d1 = p1 - p0;
    const btVector3 d2 = q1 - q0;
    const btVector3 r = p0 - q0;
    const btScalar a = d1.length2();
    const btScalar e = d2.length2();
    const btScalar f = d2.dot(r);
    constexpr btScalar kTiny = 1e-12f;
    btScalar s = 0.0f;
    btScalar t = 0.0f;
    if (a <= kTiny) {
        t = e > kTiny ? btClamped(f / e, btScalar(0), btScalar(1)) : btScalar(0);
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            s = denom > kTiny ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1.0f) {
                t = 1.0f;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
    return (onP - onQ).length2();
}

// An edge plane rejects only with this much to spare (on squared distances), far above the rounding of
// the distances compared after it.
constexpr btScalar kBeyondSafety = 1.002f;
// Squared doubled areas well clear of the degenerate triangles the exact test drops.
constexpr btScalar kClearlySized = 1e-16f;

// Most triangles a capsule's box finds lie wholly off its plane by more than the reach (a wall beside the
// road, the road under a barrier); they are told without the square root and the normalisation, with room
// to spare, so that every triangle kept is worked out exactly as the full test does.
bool WhollyOffPlane(const btVector3& p, const btVector3& q, btScalar reach, const btVector3& v0,
                    const btVector3& face, btScalar area2) {
    btScalar sp = face.dot(p - v0);
    btScalar sq = face.dot(q - v0);
    if (sp + sq < 0.0f) {
        sp = -sp;
        sq = -sq;
    }
    const btScalar nearer = std::min(sp, sq);
    return area2 > kClearlySized && nearer > 0.0f && nearer * nearer > reach * reach * area2 * kBeyondSafety;
}

}  // namespace

void PrepareTriangle(const btVector3* v, TriangleFrame& t) {
    for (int i = 0; i < 3; ++i) t.v[i] = v[i];
    t.face = (v[1] - v[0]).cross(v[2] - v[0]);
    t.area2 = t.face.length2();
    t.area = t.face.length();
    if (t.area < 1e-9f) {
        t.unit.setZero();
        for (int i = 0; i < 3; ++i) {
            t.inward[i].setZero();
            t.inward2[i] = 0.0f;
        }
        return;
    }
    t.unit = t.face;
    t.unit /= t.area;
    for (int i = 0; i < 3; ++i) {
        t.inward[i] = t.unit.cross(v[(i + 1) % 3] - v[i]);
        t.inward2[i] = t.inward[i].length2();
    }
}

int CapsuleTriangleContacts(const btVector3& p, const btVector3& q, btScalar radius, btScalar reach,
                            const btVector3* v, CapsuleContact* out) {
    const btVector3 face = (v[1] - v[0]).cross(v[2] - v[0]);
    if (WhollyOffPlane(p, q, reach, v[0], face, face.length2())) return 0;
    TriangleFrame frame;
    PrepareTriangle(v, frame);
    return CapsuleTriangleContacts(p, q, radius, reach, frame, out);
}

int CapsuleTriangleContacts(const btVector3& p, const btVector3& q, btScalar radius, btScalar reach,
                            const TriangleFrame& t, CapsuleContact* out) {
    const btVector3* v = t.v;
    if (WhollyOffPlane(p, q, reach, v[0], t.face, t.area2)) return 0;
    if (t.area < 1e-9f) return 0;  // a degenerate triangle touches nothing
    const btVector3& face = t.unit;
    btVector3 normal = face;
    btScalar dp = normal.dot(p - v[0]);
    btScalar dq = normal.dot(q - v[0]);
    // Meshes are two-sided: the capsule is on the side its axis is on.
    if (dp + dq < 0.0f) {
        normal = -normal;
        dp = -dp;
        dq = -dq;
    }
    if (std::min(dp, dq) > reach) return 0;

    // Clip the axis to the prism over the triangle. A capsule wholly beyond one edge's side of the prism
    // by more than the reach touches nothing: the triangle lies on the inner side of that plane, and the
    // distance to the plane changes linearly along the axis. Most triangles a car's box finds beside the
    // one it stands on end here, before the costlier edge distances.
    btScalar t0 = 0.0f;
    btScalar t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const btVector3& e0 = v[i];
        const btVector3& inward = t.inward[i];
        const btScalar sp = inward.dot(p - e0);
        const btScalar sq = inward.dot(q - e0);
        if (sp < 0.0f && sq < 0.0f) {
            const btScalar beyond = reach * reach * t.inward2[i] * kBeyondSafety;
            if (sp * sp > beyond && sq * sq > beyond) return 0;
        }
        if (t0 > t1) continue;
        if (sp < 0.0f && sq < 0.0f) {
            t0 = 1.0f;
            t1 = 0.0f;
        } else if (sp < 0.0f) {
            t0 = std::max(t0, sp / (sp - sq));
        } else if (sq < 0.0f) {
            t1 = std::min(t1, sp / (sp - sq));
        }
    }
    if (t0 <= t1) {
        const btScalar ends[2] = {t0, t1};
        const int count = t1 - t0 > 1e-4f ? 2 : 1;
        int written = 0;
        for (int i = 0; i < count; ++i) {
            const btScalar d = dp + (dq - dp) * ends[i];
            if (d <= 0.0f) return kDeepPenetration;
            if (d <= reach)
                out[written++] = CapsuleContact{normal, p.lerp(q, ends[i]) - normal * d, d - radius};
        }
        if (written > 0) return written;
    }

    // Beside the triangle (or only far above it): the nearest points of the axis and the edges.
    btScalar best = reach * reach;
    btVector3 onAxis(0, 0, 0);
    btVector3 onEdge(0, 0, 0);
    bool found = false;
    for (int i = 0; i < 3; ++i) {
        btVector3 a, e;
        const btScalar d2 = NearestPoints(p, q, v[i], v[(i + 1) % 3], a, e);
        if (d2 < best) {
            best = d2;
            onAxis = a;
            onEdge = e;
            found = true;
        }
    }
    if (!found) return 0;
    const btScalar distance = btSqrt(best);
    if (distance < 1e-6f) return kDeepPenetration;
    out[0] = CapsuleContact{(onAxis - onEdge) / distance, onEdge, distance - radius};
    return 1;
}

}  // namespace engine::detail
