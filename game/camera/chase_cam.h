#pragma once
// A chase camera that works without the camera director: it follows one of several anchor points with
// critically damped smoothing, looks at a target, can let its roll follow another object's up, and
// shakes around its anchor for shakeDuration seconds (half a second from the start, so a level opens
// with a short shake before the follow begins). It moves after every per-frame update.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class ChaseCam : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> lookAt;
    std::vector<engine::Ref<engine::Transform>> moveTo;
    engine::Ref<engine::Transform> rollTo;
    float chaseTime = 0.5f;
    float shakeDuration = 0.5f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    engine::Vec3 shakeMoveTo{0.0f};
    engine::Vec3 mVelocity{0.0f};
    engine::Vec3 mRollVelocity{0.0f};
    int32_t cameraMode = 0;
    float chaseTimeReserve = 0.0f;

    // Four times slower following; EnableRotation restores the smoothing time the camera was made with.
    void DisableRotation();
    void EnableRotation();
    // Moves the current anchor to (-6, 0, 0) in its parent.
    void Finish();
    // Half a second of shake about where the camera stands now relative to its anchor.
    void Shake();
    // Follows anchor `cMode`; an index that is not one of the anchors changes nothing.
    void SetCameraMode(int32_t cMode);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // The followed anchor, or nullptr when there is none (or it is gone).
    engine::Transform* CurrentAnchor() const;
};
