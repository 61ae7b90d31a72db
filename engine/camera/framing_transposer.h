#pragma once
// FramingTransposer: the body of a VirtualCamera on the same object that keeps the Follow target
// framed. The tracked point is Follow's position plus trackedObjectOffset; the camera sits
// cameraDistance back along its forward from it and follows the place with per-axis damping.
#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"

namespace engine {

enum class BindingMode {
    WorldSpace,               // offset and rotation in world axes
    LockToTargetWithWorldUp,  // offset and rotation turn with the target's heading (its yaw)
};

class FramingTransposer : public Behaviour {
public:
    Vec3 trackedObjectOffset{0.0f};  // in the binding's frame
    float cameraDistance = 10.0f;    // back along the camera's forward from the tracked point
    // Seconds for the camera to close 99% of a gap, per axis of the camera's frame; 0 = rigid.
    Vec3 damping{1.0f, 1.0f, 1.0f};
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;

    // The frame the binding reads offsets and rotations in, for a target with this rotation.
    Quat BindingRotation(const Quat& targetRotation) const;
    // The share of a gap a damped axis closes in deltaTime (1 for an undamped axis).
    static float DampingFactor(float damping, float deltaTime);
};

}  // namespace engine
