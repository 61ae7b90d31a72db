/*
 * Each frame does one of two things: while shakeDuration is positive it jitters the position and
 * leaves the aim alone, otherwise it damps toward the anchor chosen by cameraMode and then turns
 * to lookAt. The damping velocities persist in members between frames.
 */
#include "game/camera/chase_cam.h"

#include <limits>

#include "engine/core/math/vector.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

// DisableRotation and EnableRotation both work from this saved value, which is 0 until Awake has
// run.
void ChaseCam::Awake() { chaseTimeReserve = chaseTime; }

void ChaseCam::DisableRotation() { chaseTime = chaseTimeReserve * 4.0f; }

void ChaseCam::EnableRotation() { chaseTime = chaseTimeReserve; }

engine::Transform* ChaseCam::CurrentAnchor() const {
    if (cameraMode < 0 || static_cast<size_t>(cameraMode) >= moveTo.size()) return nullptr;
    return moveTo[static_cast<size_t>(cameraMode)].Get();
}

void ChaseCam::Finish() {
    if (engine::Transform* anchor = CurrentAnchor())
        anchor->SetLocalPosition(engine::Vec3(-6.0f, 0.0f, 0.0f));
}

void ChaseCam::Shake() {
    engine::Transform* anchor = CurrentAnchor();
    const engine::Vec3 anchorLocal =
        anchor ? transform().InverseTransformPoint(anchor->position()) : engine::Vec3(0.0f);
    shakeMoveTo = transform().localPosition() - anchorLocal;
    shakeDuration = 0.5f;
}

void ChaseCam::SetCameraMode(int32_t cMode) {
    if (cMode >= 0 && static_cast<size_t>(cMode) < moveTo.size()) cameraMode = cMode;
}

void ChaseCam::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& own = transform();
    engine::Transform* anchor = CurrentAnchor();
    if (shakeDuration > 0.0f) {
        const engine::Vec3 anchorLocal =
            anchor ? own.InverseTransformPoint(anchor->position()) : engine::Vec3(0.0f);
        own.SetLocalPosition(shakeMoveTo + anchorLocal + engine::Random::insideUnitSphere() * shakeAmount);
        // decreaseFactor scales the countdown: at 2, half a second of shake lasts a quarter
        // second.
        shakeDuration -= dt * decreaseFactor;
        return;
    }
    constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
    if (anchor) {
        own.SetPosition(engine::Vector3::SmoothDamp(own.position(), anchor->position(), mVelocity, chaseTime,
                                                    kNoSpeedLimit, dt));
    }
    // Aiming comes after the move, so it uses this frame's position.
    if (engine::Transform* target = lookAt.Get()) {
        if (engine::Transform* roll = rollTo.Get()) {
            const engine::Vec3 up = engine::Vector3::SmoothDamp(own.up(), roll->up(), mRollVelocity,
                                                                chaseTime, kNoSpeedLimit, dt);
            own.LookAt(*target, up);
        } else {
            own.LookAt(*target);
        }
    }
}
