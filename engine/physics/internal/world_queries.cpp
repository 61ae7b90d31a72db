// Ray and sphere casts. Layer and trigger filters apply per collider: a body's compound is let through
// the broadphase and its children are checked one by one as Bullet reports them.
#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/physics/internal/body_core.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/collider_core.h"
#include "engine/physics/internal/overlap_filter.h"
#include "engine/physics/internal/sphere_sweep.h"
#include "engine/physics/internal/world_core.h"
#include "engine/physics/physics.h"

namespace engine::detail {
namespace {

// Both casts share these rules, applied in two stages: AcceptsObject screens whole Bullet objects
// in the broadphase, and Accepts then judges the single collider behind a reported hit.
struct Filter {
    LayerMask mask;
    bool hitTriggers;
    bool skipMeshes = false;  // swept by hand instead

    bool Accepts(const ColliderCore& c) const {
        // The layer is read from the game object at query time, so a layer change needs no rebuild
        // to affect casts.
        return (hitTriggers || !c.trigger) && mask.Contains(c.owner.gameObject().layer());
    }
    bool AcceptsObject(const btBroadphaseProxy* proxy) const {
        const ObjectTag* tag =
            OverlapFilter::TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!tag) return false;
        // A tag without a collider stands for a body whose children may differ in layer and
        // trigger flag, so the decision waits until addSingleResult knows the child.
        if (!tag->collider) return true;
        return !(skipMeshes && tag->collider->shape.concave) && Accepts(*tag->collider);
    }
};

// The collider behind a hit; for a compound Bullet reports the child index as the triangle index.
ColliderCore* HitCollider(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info,
                          int& triangle) {
    // Stays -1 unless the hit is on a concave mesh, so a compound's child index does not leak out
    // as a triangle number.
    triangle = -1;
    const ObjectTag* tag = OverlapFilter::TagOf(object);
    if (!tag) return nullptr;
    if (tag->collider) {
        if (info && tag->collider->shape.concave) triangle = info->m_triangleIndex;
        return tag->collider;
    }
    const int child = info ? info->m_triangleIndex : -1;
    // The child index is used directly in `solid`, so that list must keep the order of the
    // compound's children. With three solids, index 2 gives the last one, while 3 or a missing
    // info gives no collider.
    if (!tag->body || child < 0 || size_t(child) >= tag->body->solid.size()) return nullptr;
    return tag->body->solid[size_t(child)];
}

// A null collider means no hit, and the point and normal hold nothing meaningful until it is set.
struct Result {
    ColliderCore* collider = nullptr;
    btVector3 point;
    btVector3 normal;
    int triangle = -1;
};

class RayQuery final : public btCollisionWorld::RayResultCallback {
public:
    RayQuery(Filter filter, const btVector3& from, const btVector3& to)
        : filter_(filter), from_(from), to_(to) {}
    Result result;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.AcceptsObject(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
        // A hit at the very start is the ray leaving a shape it began in.
        if (hit.m_hitFraction <= 0.0f || hit.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        int triangle = -1;
        ColliderCore* c = HitCollider(hit.m_collisionObject, hit.m_localShapeInfo, triangle);
        // Returning the old fraction leaves the ray at its full remaining length, so a filtered
        // collider does not hide one behind it.
        if (!c || !filter_.Accepts(*c)) return m_closestHitFraction;
        // Shrinking the fraction makes each later hit compete with this one: after a hit at 0.4,
        // one at 0.6 is turned away above and one at 0.3 replaces it.
        m_closestHitFraction = hit.m_hitFraction;
        m_collisionObject = hit.m_collisionObject;
        result.collider = c;
        result.triangle = triangle;
        result.point = from_.lerp(to_, hit.m_hitFraction);
        // Bullet may hand over the normal in the object's own frame, in which case the object's
        // rotation takes it to world space.
        result.normal = normalInWorldSpace
                            ? hit.m_hitNormalLocal
                            : hit.m_collisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
        return hit.m_hitFraction;
    }

private:
    Filter filter_;
    btVector3 from_;
    btVector3 to_;
};

class SweepQuery final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepQuery(Filter filter) : filter_(filter) {}
    Result result;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.AcceptsObject(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        // A hit at the very start is a shape the sphere already overlaps.
        if (hit.m_hitFraction <= 0.0f || hit.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        int triangle = -1;
        ColliderCore* c = HitCollider(hit.m_hitCollisionObject, hit.m_localShapeInfo, triangle);
        if (!c || !filter_.Accepts(*c)) return m_closestHitFraction;
        // As in RayQuery, the fraction shrinks only once the filter has accepted the collider.
        // SphereCast later turns it into the distance that meshes have to beat.
        m_closestHitFraction = hit.m_hitFraction;
        result.collider = c;
        result.triangle = triangle;
        result.point = hit.m_hitPointLocal;  // Bullet reports it in world space despite the name
        result.normal = normalInWorldSpace
                            ? hit.m_hitNormalLocal
                            : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
        return hit.m_hitFraction;
    }

private:
    Filter filter_;
};

// Needs a result with a collider. The distance is passed in because the ray and the sphere cast
// work it out differently.
void Fill(const Result& result, float distance, RaycastHit& hit) {
    ColliderCore& c = *result.collider;
    hit.point = FromBt(result.point);
    btVector3 n = result.normal;
    // A zero normal stays zero, since normalizing it would divide by zero.
    hit.normal = n.length2() > 0.0f ? FromBt(n.normalized()) : Vec3(0.0f);
    hit.distance = distance;
    hit.collider = &c.owner;
    hit.rigidbody = c.body ? &c.body->owner : nullptr;
    hit.triangleIndex = result.triangle;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bullet casts between two points; an endless cast ends just past everything in the world, which keeps
// its precision to that of the world's size.
float CastLength(btBroadphaseInterface& broadphase, const Vec3& origin, float maxDistance, float margin) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    const Vec3 center = FromBt((lo + hi) * 0.5f);
    // Distance to the centre of the world's box plus half its diagonal reaches past its far side
    // from anywhere. With a box from (-2,-1,-2) to (2,1,2), an origin at (0,10,0) and no margin,
    // this is 10 + 3 + 0 + 1 = 14. An infinite maximum then gives 14, a maximum of 100 also 14,
    // and a maximum of 5 stays 5.
    const float reach = glm::length(origin - center) + glm::length(FromBt((hi - lo) * 0.5f)) + margin + 1.0f;
    return std::isfinite(maxDistance) ? std::min(maxDistance, reach) : reach;
}

}  // namespace

bool WorldCore::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                        bool hitTriggers, RaycastHit* hit) {
    // An infinite maximum distance is allowed and is cut down by CastLength; NaN is refused
    // because it would slip through comparisons.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        throw ArgumentError("Raycast needs a finite origin and direction and a maximum distance");
    }
    const float length = glm::length(direction);
    if (length <= 0.0f || !(maxDistance > 0.0f)) return false;
    // Pending builds come first, then the boxes of teleported bodies, so the broadphase tested
    // below matches what code has set up since the last step.
    Flush();
    RefreshMovedBounds();
    if (bodies_.empty() && standalones_.empty()) return false;
    const Vec3 dir = direction / length;
    const float reach = CastLength(*broadphase_, origin, maxDistance, 0.0f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    RayQuery query(Filter{mask, hitTriggers}, from, to);
    world_->rayTest(from, to, query);
    if (!query.result.collider) return false;
    // The direction was normalized, so the fraction scales straight to world units: 0.5 of a reach
    // of 14 is a distance of 7.
    if (hit) Fill(query.result, query.m_closestHitFraction * reach, *hit);
    return true;
}

// Works in two passes: Bullet sweeps everything except concave meshes, then each mesh in meshes_
// is swept by hand against the nearest distance so far.
bool WorldCore::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                           LayerMask mask, bool hitTriggers, RaycastHit* hit) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !std::isfinite(radius) ||
        radius < 0.0f) {
        throw ArgumentError(
            "SphereCast needs a finite origin, direction and radius (>= 0) and a maximum distance");
    }
    if (radius == 0.0f) return Raycast(origin, direction, maxDistance, mask, hitTriggers, hit);
    const float length = glm::length(direction);
    if (length <= 0.0f || !(maxDistance > 0.0f)) return false;
    Flush();
    RefreshMovedBounds();
    if (bodies_.empty() && standalones_.empty()) return false;
    const Vec3 dir = direction / length;
    const float reach = CastLength(*broadphase_, origin, maxDistance, radius);
    // One sphere shape serves every cast of this world, so its radius must be set before each
    // sweep.
    castSphere_->setUnscaledRadius(radius);
    btTransform from;
    from.setIdentity();
    from.setOrigin(ToBt(origin));
    btTransform to;
    to.setIdentity();
    to.setOrigin(ToBt(origin + dir * reach));
    const Filter filter{mask, hitTriggers, true};
    SweepQuery query(filter);
    world_->convexSweepTest(castSphere_.get(), from, to, query, 0.0f);
    Result result = query.result;
    SweepHit nearest;
    // Bullet's hit, or the full reach if there was none, is the distance to beat. The loop relies
    // on SweepSphere returning true only for a nearer hit and then updating `nearest`.
    nearest.distance = result.collider ? query.m_closestHitFraction * reach : reach;
    // Builds the box around the whole sweep, to pass over distant meshes cheaply. A sphere of
    // radius 1 going from (0,0,0) to (10,0,0) gives (-1,-1,-1) to (11,1,1).
    btVector3 lo = from.getOrigin();
    btVector3 hi = from.getOrigin();
    lo.setMin(to.getOrigin());
    hi.setMax(to.getOrigin());
    lo -= btVector3(radius, radius, radius);
    hi += btVector3(radius, radius, radius);
    for (ColliderCore* mesh : meshes_) {
        // These meshes bypass the query callback, so the layer and trigger rules have to be
        // applied here.
        if (!filter.Accepts(*mesh)) continue;
        const btBroadphaseProxy* proxy = mesh->object->getBroadphaseHandle();
        if (!proxy || !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        if (SweepSphere(static_cast<btBvhTriangleMeshShape&>(*mesh->shape.shape),
                        mesh->object->getWorldTransform(), from.getOrigin(), ToBt(dir), radius, nearest)) {
            result.collider = mesh;
            result.point = nearest.point;
            result.normal = nearest.normal;
            result.triangle = nearest.triangle;
        }
    }
    if (!result.collider) return false;
    // By now `nearest.distance` belongs to whichever pass won, so it matches the collider in
    // `result`.
    if (hit) Fill(result, nearest.distance, *hit);
    return true;
}

}  // namespace engine::detail
