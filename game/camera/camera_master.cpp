/*
 * Keeps one virtual camera live and drives its framing, shake and field of view. Scene loading
 * binds cameras and layers, then picks the first camera; after that, callers and events switch
 * through SetCamera, which also refreshes the noise reference the shake calls write to.
 * Field-of-view requests go to weighted layers, and a hook after the late updates turns those into
 * one lens value per frame.
 */
#include "game/camera/camera_master.h"

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/camera/framing_transposer.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/sched/tweens.h"
#include "game/camera/camera_event_binding.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"

namespace Game {

namespace {

template <class E, class T>
T& Entry(std::vector<T>& list, E value, const char* what) {
    // A negative value would wrap to a huge size_t, so the signed value is tested too. With 3
    // entries, 2 is accepted while 3 and -1 throw.
    const auto index = static_cast<size_t>(value);
    if (static_cast<int32_t>(value) < 0 || index >= list.size())
        throw engine::IndexError(fmt::format("the director has no {} {} (it has {})", what,
                                             static_cast<int32_t>(value), list.size()));
    return list[index];
}

}  // namespace

CameraMaster::CameraMaster() = default;

CameraMaster::~CameraMaster() { RemoveFovHook(); }

void CameraMaster::OnEnable() { AddFovHook(); }
void CameraMaster::OnDisable() { RemoveFovHook(); }
void CameraMaster::OnDestroy() { RemoveFovHook(); }

void CameraMaster::AddFovHook() {
    engine::Application* app = engine::Application::Current();
    // An id of 0 means not hooked. Enabling and scene loading both come through here, so this test
    // keeps the field of view from being computed twice a frame.
    if (fovHook_ != 0 || !app) return;
    fovHook_ = app->AddHook(
        engine::FramePhase::AfterLateUpdate,
        [this] { engine::Lifecycle::Invoke(*this, "UpdateFov", [this] { UpdateFov(); }); },
        "CameraMaster.UpdateFov");
}

// The hook's callback captures this, so disabling, destroying and the destructor all end here
// before the object is gone; zeroing the id makes repeated calls do nothing.
void CameraMaster::RemoveFovHook() {
    if (fovHook_ == 0) return;
    if (engine::Application* app = engine::Application::Current()) app->RemoveHook(fovHook_);
    fovHook_ = 0;
}

void CameraMaster::OnSceneLoadComplete() {
    animator = GetComponent<engine::Animator>();
    for (CameraState& state : cameras) state.Initialize(*this);
    for (CameraFovData& layer : fovs) layer.Initialize(*this);
    SetCamera(CameraStates::Default, false);
    if (isActiveAndEnabled()) AddFovHook();
}

void CameraMaster::SetCamera(CameraStates state, bool closeLastCamera) {
    // Looked up before anything is switched off, so a bad index throws with the live camera
    // untouched.
    CameraState& entry = Entry(cameras, state, "camera state");
    if (closeLastCamera) {
        if (engine::VirtualCamera* last = currentCamera.Get()) last->gameObject().SetActive(false);
    }
    engine::VirtualCamera& next = entry.camera.Checked();
    currentCamera = &next;
    noise = next.GetComponent<engine::CameraNoise>();
    next.gameObject().SetActive(true);
}

void CameraMaster::SetFollow(engine::Transform* target) { currentCamera.Checked().Follow = target; }

void CameraMaster::SetLookAt(engine::Transform* target) { currentCamera.Checked().LookAt = target; }

void CameraMaster::SetNoiseAmplitude(float amplitude) {
    noiseTween.Kill(false);
    if (engine::CameraNoise* shake = noise.Get()) shake->amplitudeGain = amplitude;
}

void CameraMaster::SetNoiseAmplitude(float amplitude, float speed) {
    noiseTween.Kill(false);
    if (engine::CameraNoise* shake = noise.Get()) {
        // With gain 0, amplitude 1, speed 5 and a 0.02 s frame, the step is 0.1. The clamp stops a
        // long frame from overshooting the target.
        shake->amplitudeGain +=
            (amplitude - shake->amplitudeGain) * engine::Mathf::Clamp01(engine::Time::deltaTime() * speed);
    }
}

void CameraMaster::SetNoiseAmplitude(float amplitude, float duration, engine::Ease ease) {
    noiseTween.Kill(false);
    engine::CameraNoise* shake = noise.Get();
    if (!shake) return;
    engine::Ref<engine::CameraNoise> ref(shake);
    noiseTween = engine::Tweens::To([ref] { return ref->amplitudeGain; },
                                    [ref](float gain) { ref->amplitudeGain = gain; }, amplitude, duration)
                     .SetEase(ease)
                     .SetTarget(*shake);
}

void CameraMaster::SetSpeedNoiseAmplitude(float speed) {
    // A maxSpeed of 0 would divide by zero, so it means no shake. With maxSpeed 50 and
    // maxAmplitude 2, speed 25 gives 1, and speed 80 is held at 2.
    SetNoiseAmplitude(maxSpeed == 0.0f ? 0.0f : engine::Mathf::Clamp01(speed / maxSpeed) * maxAmplitude);
}

void CameraMaster::Kick(float strength) {
    if (engine::CameraNoise* shake = noise.Get())
        shake->Kick(engine::Mathf::Clamp01(strength) * maxKickAmplitude, kickSeconds);
}

void CameraMaster::SetFov(CameraFovs fov, float weight) {
    Entry(fovs, fov, "field-of-view layer").SetFov(weight);
}

void CameraMaster::SetFov(CameraFovs fov, float weight, float duration, engine::Ease ease,
                          std::function<void()> onComplete) {
    CameraFovData& layer = Entry(fovs, fov, "field-of-view layer");
    // A layer animated before the scene's initialisation still needs to know where it lives.
    layer.owner_ = this;
    layer.index_ = static_cast<size_t>(fov);
    layer.SetFov(weight, duration, ease, std::move(onComplete));
}

void CameraMaster::PlayAnimatorState(const char* state) {
    if (engine::Animator* controller = animator.Get()) controller->Play(state, 0, 0.0f);
}

void CameraMaster::JumpFov() { PlayAnimatorState("JumpFov"); }
void CameraMaster::LandingFov() { PlayAnimatorState("LandingFov"); }

void CameraMaster::SetTransposerData(TransposerStates state) {
    FramingTransposerData& preset = Entry(transposerDatas, state, "framing preset");
    // Stopped first because the assignment replaces the handle to the running sequence. The preset
    // is copied, so the new blend's handle lives in currentTransposer and not in the list.
    currentTransposer.StopBlending();
    currentTransposer = preset;
    currentTransposer.BlendTo(currentCamera.Checked());
}

void CameraMaster::SetDistance(float dis) {
    auto* body = currentCamera.Checked().GetComponent<engine::FramingTransposer>();
    if (!body) throw engine::NullReferenceError("the live camera has no framing transposer");
    body->cameraDistance = dis;
}

float CameraMaster::CalculateFov() const {
    float base = kBaseFov;
    float extra = 0.0f;
    for (const CameraFovData& layer : fovs) {
        if (layer.mode == CameraFovData::FovMode::Addition) {
            extra += layer.fieldOfView * layer.weight;
        } else if (layer.priority <= CameraFovData::kIgnoredPriority) {
            base += (layer.fieldOfView - base) * engine::Mathf::Clamp01(layer.weight);
        }
    }
    return base + extra;
}

void CameraMaster::UpdateFov() {
    currentFov = CalculateFov();
    if (engine::VirtualCamera* live = currentCamera.Get()) live->lens.fieldOfView = currentFov;
}

void CameraMaster::RegisterEventHandler(EventTypes eventType, std::unique_ptr<CameraEventBinding> binding) {
    // The bus is given the raw pointer; moving the unique_ptr into the vector afterwards leaves
    // the binding at the same address.
    Vorn::Managers::MainManager::Instance()->EventManager().Register(
        eventType,
        Vorn::Managers::Events::EventManager::SimpleCallback(binding.get(), &CameraEventBinding::Raise),
        true);
    eventBindings_.push_back(std::move(binding));
}

}  // namespace Game
