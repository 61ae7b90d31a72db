#pragma once
// Every Bullet object of the world carries one of these as its user pointer, so that broadphase filters,
// contact reports and queries find their way back to colliders and bodies.
namespace engine::detail {

class BodyCore;
class ColliderCore;

struct ObjectTag {
    // The rigidbody the object moves with: its compound, or a trigger or mesh that follows it.
    BodyCore* body = nullptr;
    // The one collider of a standalone object; none for a body's compound, whose children map to
    // colliders by child index.
    ColliderCore* collider = nullptr;
    bool trigger = false;
};

}  // namespace engine::detail
