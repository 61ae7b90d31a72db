/*
 * Converts points between world, clip and screen space for a perspective lens, and keeps each
 * enabled camera listed in CameraSystem, where main() searches. The lens fields are public, so
 * every conversion passes them through Sanitised first. Matrices and point conversions share that
 * lens, the Screen's aspect and the transform's pose, and nothing is cached, so a change shows in
 * the next call.
 */
#include "engine/camera/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera_system.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// A lens a designer left at zero or upside down still gives a usable picture instead of NaNs.
struct SaneLens {
    float tanHalfFov;
    float nearPlane;
    float farPlane;
};

SaneLens Sanitised(float fieldOfView, float nearPlane, float farPlane) {
    const float fov = Mathf::Clamp(fieldOfView, 1e-3f, 179.9f);
    const float n = Mathf::Max(nearPlane, 1e-4f);
    // Far is pushed past near to keep a depth range to divide by: near 0.3 with far 0 gives far
    // 0.301.
    const float f = Mathf::Max(farPlane, n + 1e-3f);
    return {std::tan(fov * 0.5f * Mathf::Deg2Rad), n, f};
}

Vec2 ScreenSize() { return Vec2(float(Screen::width()), float(Screen::height())); }

}  // namespace

Camera* Camera::main() {
    CameraSystem* system = CameraSystem::Find();
    if (!system) return nullptr;
    for (const Ref<Camera>& ref : system->cameras()) {
        Camera* camera = ref.Get();
        if (camera && camera->isActiveAndEnabled() && camera->CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

void Camera::OnEnable() { CameraSystem::Current().Add(*this); }

void Camera::OnDisable() {
    if (CameraSystem* system = CameraSystem::Find()) system->Remove(*this);
}

float Camera::aspect() const {
    const Vec2 size = ScreenSize();
    return size.x / size.y;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The inverse of the pose: move the camera to the origin, then undo its rotation. The object's
    // scale plays no part.
    return glm::mat4_cast(Quaternion::Inverse(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    const SaneLens lens = Sanitised(fieldOfView, nearClipPlane, farClipPlane);
    // GLM wants the full angle in radians, so atan undoes the tangent and yields the clamped field
    // of view.
    return glm::perspectiveLH_NO(2.0f * std::atan(lens.tanHalfFov), aspect(), lens.nearPlane, lens.farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const float tanHalf = Sanitised(fieldOfView, nearClipPlane, farClipPlane).tanHalfFov;
    // A point in the camera's own plane has no place on the screen; keep it finite and far out.
    float depth = local.z;
    if (std::fabs(depth) < 1e-7f) depth = std::copysign(1e-7f, depth);
    // With tanHalf 1 and aspect 2, local (1, 0, 2) gives ndc x 0.25, which is pixel 625 on a
    // 1000-wide Screen.
    const Vec2 ndc(local.x / (depth * tanHalf * aspect()), local.y / (depth * tanHalf));
    const Vec2 pixels = (ndc * 0.5f + Vec2(0.5f)) * ScreenSize();
    // Behind the camera x and y come out mirrored, so callers must check for a negative z.
    return Vec3(pixels, local.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& t = transform();
    const float tanHalf = Sanitised(fieldOfView, nearClipPlane, farClipPlane).tanHalfFov;
    const Vec2 ndc = Vec2(screen) / ScreenSize() * 2.0f - Vec2(1.0f);
    // Undoes WorldToScreenPoint at depth screen.z; at depth 0 every pixel lands on the camera's
    // position.
    const Vec3 local(ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const SaneLens lens = Sanitised(fieldOfView, nearClipPlane, farClipPlane);
    const Vec3 origin = ScreenToWorldPoint(Vec3(screen, lens.nearPlane));
    // Relies on the sanitised near plane being above zero; at zero the origin would be the
    // camera's position and leave no direction to normalise.
    return Ray{origin, glm::normalize(origin - transform().position())};
}

}  // namespace engine
