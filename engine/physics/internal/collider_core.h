#pragma once
// The simulation side of a Collider: its built shape and where it lives in the world, either as a child
// of its body's compound or as an object of its own (static colliders, and triggers and concave meshes
// that follow a body).
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/internal/object_tag.h"
#include "engine/physics/internal/relative_pose.h"
#include "engine/physics/internal/shape_builder.h"

namespace engine::detail {

class BodyCore;
class WorldCore;

class ColliderCore {
public:
    enum class Home {
        None,        // not in the world (disabled, or no world)
        Pending,     // enabled; the world places it at its next flush
        Child,       // a child shape of `body`'s compound, at `childIndex`
        Standalone,  // its own object; following `body` when there is one, else static
        Refused,     // enabled but unusable (no shape, or a concave mesh on a dynamic body)
    };

    explicit ColliderCore(Collider& owner);
    ~ColliderCore();
    ColliderCore(const ColliderCore&) = delete;
    ColliderCore& operator=(const ColliderCore&) = delete;

    Collider& owner;
    WorldCore* world = nullptr;  // set from OnEnable to OnDisable
    Home home = Home::None;
    uint32_t serial = 0;  // orders pairs, and so callbacks, the same way every run
    BodyCore* body = nullptr;
    int childIndex = -1;
    bool trigger = false;  // as placed

    BuiltShape shape;
    bool shapeStale = true;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody when it follows a kinematic body
    ObjectTag tag;
    LocalPose relative;  // in the body's frame, for a child or a follower
    // Where a static collider was put, to notice when code moves it.
    Vec3 placedPosition{0.0f};
    Quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool placeStale = true;
    // Whether no behaviour on the collider's object or its body's hears OnCollisionStay, as found
    // with `stayBody` while the hierarchy stood at `stayVersion`. A behaviour only ever stops hearing
    // it, so "none" holds until the hierarchy changes.
    uint64_t stayVersion = 0;
    const BodyCore* stayBody = nullptr;
    bool stayChecked = false;
    bool staySilent = false;

    ShapeDescription Describe() const { return owner.Describe(); }
    bool isConcave() const;
    // Builds the shape when it is missing or stale; false (after a warning) when it cannot be built.
    bool EnsureShape();
    LocalPose CurrentRelativePose() const;
    // The world pose of a static collider's shape, from its Transform.
    btTransform StaticPose() const;
    // Makes the object of a standalone collider; `follow` is the body it moves with, or nullptr.
    void MakeObject(BodyCore* follow);
    bool objectIsBody() const;
    Bounds WorldBounds() const;
};

}  // namespace engine::detail
