#pragma once
// The ray of a screen point: straight into the screen for screen-space canvases, from the camera for
// world-space ones, and where it meets the plane of a rectangle.
#include "engine/core/math/types.h"

namespace engine {

struct ScreenRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    // An orthographic ray meets planes behind its origin too; a camera's ray only those in front.
    bool orthographic = true;
};

// The ray through a screen point for a camera's world-to-clip matrix (projection times view).
ScreenRay CameraRay(const Mat4& worldToClip, Vec2 screenPoint, Vec2 screenSize);

// Where the ray meets the z = 0 plane of a rectangle's own space; false when it runs along the plane
// or (for a camera ray) meets it behind the camera.
bool LocalPointOnPlane(const Mat4& localToWorld, const ScreenRay& ray, Vec2& localPoint);

}  // namespace engine
