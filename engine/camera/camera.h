#pragma once
// Camera: renders the scene from its object's pose with a perspective lens. The projection is
// left-handed (view space looks down +Z) with clip depth -1..1, and its aspect is that of the Screen.
// Screen points are pixels of the Screen, origin bottom-left; their z is the distance along the
// camera's forward.
#include "engine/camera/ray.h"
#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/ui/canvas.h"

namespace engine {

class Camera : public Behaviour, public CanvasCamera {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 2000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first enabled, active camera whose object is tagged "MainCamera" (in the order the cameras
    // were enabled), else nullptr.
    static Camera* main();
    static constexpr const char* kMainCameraTag = "MainCamera";

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vec2 screen) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    float aspect() const;
    Mat4 WorldToClipMatrix() const override { return projectionMatrix() * viewMatrix(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
