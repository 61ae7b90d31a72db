/*
 * Chooses the live virtual camera and carries its state to the object's transform and Camera. Each
 * ManualUpdate first settles a change of live camera, then updates that camera, mixes in the
 * blend's start if a blend runs, and applies the result. The applied state is kept in output_,
 * from which an interrupted blend starts again.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

constexpr float kBlendEndTolerance = 1e-4f;

// The eased t is not clamped here: position and rotation extrapolate when it lies outside 0..1.
VirtualCamera::State Blend(const VirtualCamera::State& from, const VirtualCamera::State& to, float t) {
    return VirtualCamera::State{glm::mix(from.position, to.position, t),
                                Quaternion::SlerpUnclamped(from.rotation, to.rotation, t),
                                LensSettings::Lerp(from.lens, to.lens, t)};
}

}  // namespace

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    const CameraSystem* system = CameraSystem::Find();
    if (!system) return nullptr;
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : system->virtualCameras()) {
        VirtualCamera* camera = ref.Get();
        if (!camera || !camera->isActiveAndEnabled()) continue;
        // Stamps grow with each activation, so at equal priority 10 a camera with stamp 3 beats
        // one with stamp 2.
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->activationStamp() > best->activationStamp())) {
            best = camera;
        }
    }
    return best;
}

float CameraBrain::blendProgress() const {
    if (!blending_ || blendDuration_ <= 0.0f) return 1.0f;
    return Mathf::Clamp01(blendElapsed_ / blendDuration_);
}

void CameraBrain::OnEnable() {
    // A brain that comes back cuts to whatever is live then.
    live_.Reset();
    blendFrom_.Reset();
    blending_ = false;
    // Left true, the next step would blend from the pose shown before the brain was disabled.
    hasOutput_ = false;
    CameraSystem::Current().Add(*this);
}

void CameraBrain::OnDisable() {
    if (CameraSystem* system = CameraSystem::Find()) system->Remove(*this);
}

void CameraBrain::StartBlend(VirtualCamera* from) {
    if (blending_ || !from) {
        // Mid-blend (or from a camera that is gone) the start is the picture shown last.
        blendFrom_.Reset();
        // With blendFrom_ empty, ManualUpdate leaves this start frozen for the whole blend.
        fromState_ = output_;
    } else {
        blendFrom_ = from;
        fromState_ = from->state();
    }
    blendElapsed_ = 0.0f;
    // Copied so that changing defaultBlend affects only later blends, not the running one.
    blendDuration_ = defaultBlend;
    blending_ = true;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* active = ActiveVirtualCamera();
    VirtualCamera* previous = live_.Get();
    bool switched = false;
    if (active != previous) {
        if (active) {
            active->PreviousStateIsValid(false);
            if (hasOutput_ && defaultBlend > 0.0f) {
                StartBlend(previous);
            } else {
                blending_ = false;
            }
        } else {
            blending_ = false;
        }
        live_ = active;
        switched = true;
    }
    // With no virtual camera the transform and lens keep their last values. hasOutput_ stays set,
    // so the next camera to appear blends from there when defaultBlend is above zero.
    if (!active) return;

    active->UpdateState(deltaTime);
    VirtualCamera::State shown = active->state();
    if (blending_) {
        // The outgoing camera keeps moving during the blend; if it is destroyed, fromState_ still
        // holds its last state.
        if (VirtualCamera* from = blendFrom_.Get(); from && from != active) {
            from->UpdateState(deltaTime);
            fromState_ = from->state();
        }
        // The frame of the switch stays at time 0, so a long frame does not skip the blend's
        // start.
        if (!switched) blendElapsed_ += deltaTime;
        // Frame times summed in floats may fall a hair short of the end; that frame ends the blend.
        const float t = blendElapsed_ / blendDuration_;
        if (blendElapsed_ >= blendDuration_ - kBlendEndTolerance) {
            blending_ = false;
            blendFrom_.Reset();
        } else {
            shown = Blend(fromState_, shown, Evaluate(blendEase, t));
        }
    }
    Apply(shown);
}

void CameraBrain::Apply(const VirtualCamera::State& state) {
    output_ = state;
    hasOutput_ = true;
    // Multiplied on the right, the roll turns about the camera's own forward axis. output_ was
    // stored without it, so a blend starting there does not roll twice.
    const Quat roll = Quaternion::AngleAxis(state.lens.dutch, Vector3::forward());
    transform().SetPositionAndRotation(state.position, state.rotation * roll);
    const uint64_t version = GameObject::hierarchyVersion();
    // A lookup that found no Camera is remembered too, until the hierarchy version changes.
    if (!cameraKnown_ || cameraVersion_ != version) {
        camera_ = GetComponent<Camera>();
        cameraVersion_ = version;
        cameraKnown_ = true;
    }
    if (Camera* camera = camera_.Get()) {
        // The lens is overwritten on each applied step, so edits made directly on the Camera last
        // only until the next one.
        camera->fieldOfView = state.lens.fieldOfView;
        camera->nearClipPlane = state.lens.nearClipPlane;
        camera->farClipPlane = state.lens.farClipPlane;
    }
}

}  // namespace engine
