#pragma once
// The simulation side of a Collider: its built shape and where it lives in the world, either as a child
// of its body's compound or as an object of its own (static colliders, and triggers and concave meshes
// that follow a body).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/internal/object_tag.h"
#include "engine/physics/internal/relative_pose.h"
#include "engine/physics/internal/shape_builder.h"

namespace engine {
class Behaviour;
}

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
    // The behaviours on the collider's object, then on its body's, that hear OnCollisionStay, in the
    // order of delivery with their place among the object's components, as found with `stayBody` while
    // the hierarchy stood at `stayVersion`. Components join or leave, and objects move, only with a change
    // of the hierarchy, and a behaviour only ever stops hearing stays, so the list holds until then.
    // A side with more listeners than fit walks its components at every stay instead.
    struct StayListener {
        Behaviour* behaviour;
        uint32_t component;
        bool onBody;  // on the body's object, not the collider's
    };
    static constexpr size_t kStayListeners = 6;
    std::array<StayListener, kStayListeners> stayListeners{};
    uint8_t stayListenerCount = 0;
    bool stayOverflow = false;
    uint64_t stayVersion = 0;
    const BodyCore* stayBody = nullptr;
    bool stayChecked = false;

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
