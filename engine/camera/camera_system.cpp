#include "engine/camera/camera_system.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/lifecycle.h"
#include "engine/core/time.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(item);
}

// Also drops handles whose object is gone, so that the lists never hold the dead for long.
template <class T>
void RemoveWithDead(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& ref) { return ref.IsNone() || ref.Get() == &item; });
}

}  // namespace

CameraSystem::CameraSystem() {
    // Made from a component's OnEnable, so the application that runs that component is current.
    if (Application* app = Application::Current())
        hook_ = app->AddHook(
            FramePhase::Camera, [this] { RunBrains(); }, "CameraSystem.Brains");
}

CameraSystem::~CameraSystem() {
    if (Application* app = Application::Current(); app && hook_ != 0) app->RemoveHook(hook_);
}

CameraSystem& CameraSystem::Current() { return Application::Checked().System<CameraSystem>(); }

CameraSystem* CameraSystem::Find() {
    Application* app = Application::Current();
    return app ? app->FindSystem<CameraSystem>() : nullptr;
}

void CameraSystem::Add(Camera& camera) { AddOnce(cameras_, camera); }
void CameraSystem::Remove(Camera& camera) { RemoveWithDead(cameras_, camera); }

void CameraSystem::Add(VirtualCamera& camera, uint64_t& activationStamp) {
    AddOnce(virtualCameras_, camera);
    activationStamp = ++nextStamp_;
}
void CameraSystem::Remove(VirtualCamera& camera) { RemoveWithDead(virtualCameras_, camera); }

void CameraSystem::Add(CameraBrain& brain) { AddOnce(brains_, brain); }
void CameraSystem::Remove(CameraBrain& brain) { RemoveWithDead(brains_, brain); }

void CameraSystem::RunBrains() {
    // A brain step may enable or disable components; index so that the list may change under it.
    for (size_t i = 0; i < brains_.size(); ++i) {
        CameraBrain* brain = brains_[i].Get();
        if (!brain) continue;
        const float dt = brain->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        Lifecycle::Invoke(*brain, "CameraUpdate", [brain, dt] { brain->ManualUpdate(dt); });
    }
}

}  // namespace engine
