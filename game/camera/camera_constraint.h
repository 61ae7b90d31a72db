#pragma once
// Keeps its object turned the same way as the main camera, typically a world-space label canvas, and
// can make the main camera the world camera of the canvas on the same object. The rotation is copied
// in the camera phase of every frame, after every per-frame update and after the camera brain has
// placed the camera, so the object never lags a frame behind. Without a main camera when it is
// enabled it does nothing until it is enabled again.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class CameraConstraint : public engine::Behaviour {
public:
    bool registerCameraToCanvas = false;
    engine::Ref<engine::Transform> camera;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraConstraintFollowers;
    void Follow();
};
