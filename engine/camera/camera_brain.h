#pragma once
// CameraBrain: on the main Camera's object; every frame (after every LateUpdate and the after-update
// hooks) it updates the live virtual camera, blends when the live camera changes, and writes the
// result to the Camera's transform and lens.
#include "engine/camera/virtual_camera.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/sched/easing.h"

namespace engine {

class Camera;

class CameraBrain : public Behaviour {
public:
    float defaultBlend = 0.5f;  // seconds of a switch blend; 0 cuts
    Ease blendEase = Ease::InOutSine;
    bool ignoreTimeScale = false;

    // The highest priority among the enabled, active virtual cameras; ties go to the most recently
    // activated. nullptr when there is none.
    VirtualCamera* ActiveVirtualCamera() const;
    // The camera the brain showed last frame (the target of a running blend).
    VirtualCamera* LiveVirtualCamera() const { return live_.Get(); }
    bool isBlending() const { return blending_; }
    // 0..1 of the running blend's time (1 when none runs).
    float blendProgress() const;
    // What the brain wrote last (before the dutch roll).
    const VirtualCamera::State& output() const { return output_; }

    // One brain step; the frame loop calls it in the camera phase.
    void ManualUpdate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartBlend(VirtualCamera* from);
    void Apply(const VirtualCamera::State& state);

    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> blendFrom_;
    VirtualCamera::State fromState_;  // the blend's start, kept when its camera goes away
    VirtualCamera::State output_;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    bool blending_ = false;
    bool hasOutput_ = false;
    // The camera beside the brain, found again only after the hierarchy changed.
    Ref<Camera> camera_;
    uint64_t cameraVersion_ = 0;
    bool cameraKnown_ = false;
};

}  // namespace engine
