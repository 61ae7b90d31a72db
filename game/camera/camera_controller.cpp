/*
 * Follows a target by shrinking the gap by a clamped fraction per step: at 0.125, a gap of 8
 * becomes 7, then 6.125.
 */
#include "game/camera/camera_controller.h"

#include <algorithm>

void CameraController::FixedUpdate() {
    engine::Transform* followed = target.Get();
    if (!followed) return;
    engine::Transform& own = transform();
    const engine::Vec3 goal = followed->position() + offset;
    own.SetPosition(own.position() + (goal - own.position()) * std::clamp(smoothSpeed, 0.0f, 1.0f));
    own.LookAt(*followed);
}
