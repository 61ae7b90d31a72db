#pragma once
// CameraMaster: the race's camera director. It switches which virtual camera is live, blends
// framing presets onto it, shakes it through its noise, and every frame (after all LateUpdates)
// computes the field of view from a stack of weighted layers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/sched/easing.h"
#include "engine/sched/tween.h"
#include "game/camera/camera_enums.h"
#include "game/camera/camera_fov_data.h"
#include "game/camera/camera_state.h"
#include "game/camera/framing_transposer_data.h"
#include "game/core/vorn_behaviour.h"
#include "game/events/event_types.h"

namespace engine {
class Animator;
}

namespace Game {

class CameraEventBinding;

class CameraMaster : public Vorn::Managers::Game::VornBehaviour {
public:
    static constexpr float kBaseFov = 60.0f;

    CameraMaster();
    ~CameraMaster() override;

    std::vector<CameraState> cameras;                    // indexed by CameraStates
    std::vector<FramingTransposerData> transposerDatas;  // indexed by TransposerStates
    std::vector<CameraFovData> fovs;                     // indexed by CameraFovs
    float maxSpeed = 0.0f;                               // the speed of the full speed shake
    float maxAmplitude = 0.0f;                           // the noise amplitude of the full speed shake
    float maxKickAmplitude = 1.2f;                       // the noise gain of the hardest hit
    float kickSeconds = 0.45f;                           // how long a hit's jolt takes to settle
    FramingTransposerData currentTransposer;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::VirtualCamera> currentCamera;
    engine::Ref<engine::CameraNoise> noise;
    engine::Tween noiseTween;
    float currentFov = kBaseFov;

    // Takes the animator, binds the cameras and layers (and their events), and makes the Default
    // camera live. A bad camera or layer name stops it with an ArgumentError.
    void OnSceneLoadComplete() override;
    std::string FullTypeName() const override { return "Game.CameraMaster"; }

    void SetCamera(CameraStates state, bool closeLastCamera);
    void SetFollow(engine::Transform* target);
    void SetLookAt(engine::Transform* target);

    void SetNoiseAmplitude(float amplitude);
    // One smoothing step toward `amplitude` per call.
    void SetNoiseAmplitude(float amplitude, float speed);
    void SetNoiseAmplitude(float amplitude, float duration, engine::Ease ease);
    // The steady shake of `speed`: none at rest, maxAmplitude from maxSpeed on.
    void SetSpeedNoiseAmplitude(float speed);
    // A hit's jolt on top of the steady shake: `strength` 0..1 of maxKickAmplitude, settling over
    // kickSeconds. A live camera without noise ignores it.
    void Kick(float strength);

    void SetFov(CameraFovs fov, float weight);
    void SetFov(CameraFovs fov, float weight, float duration, engine::Ease ease,
                std::function<void()> onComplete = {});
    void JumpFov();
    void LandingFov();

    void SetTransposerData(TransposerStates state);
    void SetDistance(float dis);

    // The field of view of the layers as they stand.
    float CalculateFov() const;
    // The per-frame step: currentFov from the layers, written to the live camera's lens.
    void UpdateFov();

    // Registers `binding` as the receiver of an auto-unregistered handler of `eventType`; the
    // director keeps it alive.
    void RegisterEventHandler(EventTypes eventType, std::unique_ptr<CameraEventBinding> binding);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void AddFovHook();
    void RemoveFovHook();
    void PlayAnimatorState(const char* state);

    std::vector<std::unique_ptr<CameraEventBinding>> eventBindings_;
    engine::Application::HookId fovHook_ = 0;
};

}  // namespace Game

// Race code names the director without its namespace.
using Game::CameraMaster;
