/*
 * Folds each local pose into the point, from the collider up through its parents.
 */
#include "engine/physics/internal/relative_pose.h"

#include "engine/core/transform.h"

namespace engine::detail {

LocalPose PoseInBody(const Transform& collider, const Transform& body, const Vec3& center) {
    LocalPose pose;
    pose.position = center;
    for (const Transform* t = &collider; t && t != &body; t = t->parent()) {
        pose.position = t->localPosition() + t->localRotation() * (t->localScale() * pose.position);
        pose.rotation = t->localRotation() * pose.rotation;
    }
    // The loop stops before the body, so its scale is still due.
    pose.position *= body.lossyScale();
    return pose;
}

}  // namespace engine::detail
