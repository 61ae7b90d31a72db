#pragma once
// Physics: queries and settings of the running application's physics world (made on first use; without
// a running application they throw InvalidOperationError).
#include <limits>

#include "engine/core/layer_mask.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // of the surface hit, facing the query
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // none for a static collider
    int triangleIndex = -1;    // for a mesh collider
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray from `origin` within `maxDistance`, on a layer in `mask`.
    // `direction` need not be of unit length; a zero direction hits nothing. A ray that starts inside a
    // collider does not hit that collider.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                        bool hitTriggers = false);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything(), bool hitTriggers = false);
    // Sweeps a sphere of `radius` from `origin`; `hit.distance` is how far its centre travels before it
    // touches. Colliders the sphere already overlaps at the start are not hit.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                           bool hitTriggers = false);

    static Vec3 gravity();
    static void SetGravity(const Vec3& gravity);

    // Layers 0..31 collide with each other unless told otherwise; ArgumentError outside 0..31. Contacts
    // already under way keep going until the two part.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Shapes closer than this count as touching; contacts report separations up to it.
    static constexpr float kContactOffset = 0.01f;
};

}  // namespace engine
