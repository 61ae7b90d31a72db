#pragma once
// Where a collider's shape sits in the frame of the body it belongs to.
#include "engine/core/math/types.h"

namespace engine {
class Transform;
}

namespace engine::detail {

struct LocalPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    friend bool operator==(const LocalPose&, const LocalPose&) = default;
};

// The pose of the point `center` (in the collider object's local space) in the frame of `body`'s object:
// the body's rotation and position taken out, its scale kept. Built from local poses only, so that it
// comes out bit for bit the same while nothing between the two objects moves.
LocalPose PoseInBody(const Transform& collider, const Transform& body, const Vec3& center);

}  // namespace engine::detail
