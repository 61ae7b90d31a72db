/*
 * Finds where a moving sphere first touches a triangle mesh. SweepSphere takes the query into the
 * mesh's space and has Bullet hand over the triangles near the swept box; the callback tries a
 * triangle's face, then its edges and corners. Accepted touches go through Take, which lowers the
 * shared limit best_, so triangles may come in any order and the nearest touch wins. A miss leaves
 * the caller's hit as it was.
 */
#include "engine/physics/internal/sphere_sweep.h"

#include <cmath>

namespace engine::detail {
namespace {

// Below this a touch counts as already touching at the start.
constexpr btScalar kStartSlop = 1e-5f;

class SweepCallback final : public btTriangleCallback {
public:
    SweepCallback(const btVector3& from, const btVector3& direction, btScalar radius, btScalar limit)
        : from_(from), dir_(direction), radius_(radius), best_(limit) {}

    bool found = false;
    btScalar best() const { return best_; }
    btVector3 point;
    btVector3 normal;
    int triangle = -1;

    void processTriangle(btVector3* v, int, int index) override {
        // The cross product's length is twice the triangle's area; a sliver near zero has no
        // usable normal and is dropped before the division.
        btVector3 n = (v[1] - v[0]).cross(v[2] - v[0]);
        const btScalar area = n.length();
        if (area < 1e-12f) return;
        n /= area;
        btScalar height = n.dot(from_ - v[0]);
        // Turning the normal toward the start centre makes the sweep two-sided: winding does not
        // matter, and height is a plain distance from here on.
        if (height < 0.0f) {
            n = -n;
            height = -height;
        }
        const btScalar approach = -n.dot(dir_);
        if (height <= radius_) {
            // The sphere already reaches the plane: overlapping at the start when above the triangle or
            // within reach of its boundary, else it may still meet an edge or a corner ahead.
            if (Inside(v, from_ - n * height) ||
                BoundaryDistance2(v, from_) <= radius_ * radius_ + kStartSlop)
                return;
        } else if (approach > 0.0f) {
            const btScalar t = (height - radius_) / approach;
            // No edge or corner can be met before the plane they lie in, so a plane touch at or
            // beyond best_ rules out the whole triangle. With height 2, radius 0.5 and approach
            // 0.5, t is 1.5 / 0.5 = 3.
            if (t >= best_) return;
            const btVector3 touch = from_ + dir_ * t - n * radius_;
            if (Inside(v, touch)) {
                Take(t, touch, n, index);
                return;
            }
        }
        for (int i = 0; i < 3; ++i) Edge(v[i], v[(i + 1) % 3], index);
        for (int i = 0; i < 3; ++i) Corner(v[i], index);
    }

private:
    static bool Inside(const btVector3* v, const btVector3& p) {
        const btVector3 n = (v[1] - v[0]).cross(v[2] - v[0]);
        for (int i = 0; i < 3; ++i) {
            if (n.dot((v[(i + 1) % 3] - v[i]).cross(p - v[i])) < 0.0f) return false;
        }
        return true;
    }

    static btScalar BoundaryDistance2(const btVector3* v, const btVector3& p) {
        btScalar best = BT_LARGE_FLOAT;
        for (int i = 0; i < 3; ++i) {
            const btVector3 e = v[(i + 1) % 3] - v[i];
            const btScalar s = btClamped(e.dot(p - v[i]) / e.length2(), btScalar(0), btScalar(1));
            best = btMin(best, (v[i] + e * s - p).length2());
        }
        return best;
    }

    void Take(btScalar t, const btVector3& touch, const btVector3& n, int index) {
        if (t <= kStartSlop || t >= best_) return;
        best_ = t;
        point = touch;
        normal = n;
        triangle = index;
        found = true;
    }

    // The sweep against the cylinder of radius r around edge a-b, within the edge's length.
    void Edge(const btVector3& a, const btVector3& b, int index) {
        const btVector3 e = b - a;
        const btVector3 m = from_ - a;
        const btScalar ee = e.dot(e);
        const btScalar ed = e.dot(dir_);
        const btScalar em = e.dot(m);
        // The squared distance from the centre to the edge's line, times ee, gives qa*t*t + 2*qb*t
        // + qc = 0; this relies on dir_ having unit length. For an edge from (0,0,0) to (2,0,0), a
        // start at (1,3,0), direction (0,-1,0) and radius 1: qa = 4, qb = -12, qc = 32, so t = (12
        // - 4) / 4 = 2 and s = 0.5.
        const btScalar qa = ee - ed * ed;
        if (qa < 1e-9f * ee) return;  // moving along the edge: the corners decide
        const btScalar qb = ee * m.dot(dir_) - ed * em;
        const btScalar qc = ee * (m.dot(m) - radius_ * radius_) - em * em;
        if (qc <= 0.0f) return;  // starts within the cylinder
        const btScalar disc = qb * qb - qa * qc;
        if (disc < 0.0f || qb >= 0.0f) return;
        const btScalar t = (-qb - btSqrt(disc)) / qa;
        const btScalar s = (em + t * ed) / ee;
        // Past either end of the edge the cylinder no longer stands for the triangle; Corner
        // covers that part.
        if (s < 0.0f || s > 1.0f) return;
        const btVector3 onEdge = a + e * s;
        const btVector3 center = from_ + dir_ * t;
        Take(t, onEdge, (center - onEdge) / radius_, index);
    }

    void Corner(const btVector3& c, int index) {
        const btVector3 m = from_ - c;
        const btScalar b = m.dot(dir_);
        const btScalar q = m.dot(m) - radius_ * radius_;
        if (q <= 0.0f || b >= 0.0f) return;
        const btScalar disc = b * b - q;
        if (disc < 0.0f) return;
        const btScalar t = -b - btSqrt(disc);
        Take(t, c, (from_ + dir_ * t - c) / radius_, index);
    }

    btVector3 from_;
    btVector3 dir_;
    btScalar radius_;
    btScalar best_;
};

}  // namespace

bool SweepSphere(btBvhTriangleMeshShape& mesh, const btTransform& pose, const btVector3& from,
                 const btVector3& direction, btScalar radius, SweepHit& hit) {
    const btTransform toLocal = pose.inverse();
    const btVector3 localFrom = toLocal(from);
    // Only the basis applies to a direction. A rigid pose keeps lengths, so local distances are
    // valid in world space too.
    const btVector3 localDir = toLocal.getBasis() * direction;
    SweepCallback callback(localFrom, localDir, radius, hit.distance);
    const btVector3 extent(radius, radius, radius);
    mesh.performConvexcast(&callback, localFrom, localFrom + localDir * hit.distance, -extent, extent);
    if (!callback.found) return false;
    hit.distance = callback.best();
    hit.point = pose(callback.point);
    hit.normal = pose.getBasis() * callback.normal;
    hit.triangle = callback.triangle;
    return true;
}

}  // namespace engine::detail
