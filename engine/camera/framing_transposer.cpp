#include "engine/camera/framing_transposer.h"

#include <cmath>

#include "engine/core/math/quaternion.h"

namespace engine {

Quat FramingTransposer::BindingRotation(const Quat& targetRotation) const {
    if (bindingMode == BindingMode::WorldSpace) return Quaternion::identity();
    Vec3 heading = targetRotation * Vector3::forward();
    const float climb = heading.y;
    heading.y = 0.0f;
    if (Vector3::SqrMagnitude(heading) < 1e-8f) {
        // Facing straight up or down: the heading the target had before it pitched is behind (or in
        // front of) its up.
        heading = -(targetRotation * Vector3::up()) * Mathf::Sign(climb);
        heading.y = 0.0f;
    }
    return Quaternion::LookRotation(heading, Vector3::up());
}

float FramingTransposer::DampingFactor(float damping, float deltaTime) {
    if (!(damping > 0.0f)) return 1.0f;
    if (!(deltaTime > 0.0f)) return 0.0f;
    // 1% of a gap is left after `damping` seconds, however the time is cut into frames.
    return 1.0f - std::exp(std::log(0.01f) * deltaTime / damping);
}

}  // namespace engine
