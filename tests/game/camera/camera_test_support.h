#pragma once
// A level with a camera director: the real engine, the registry with a real event bus, the main
// camera with its brain, and virtual cameras built as content code builds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/framing_transposer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/camera/camera_master.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"

namespace Game::testing {

class DirectorTest : public ::testing::Test {
protected:
    DirectorTest() {
        engine::SceneManager::Register("ManagerScene", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("ManagerScene");
        registry =
            &engine::GameObject::Create("MainManager").AddComponent<Vorn::Managers::MainManager>(false);
        registry->eventManager = std::make_unique<Vorn::Managers::Events::EventManager>();
        registry->eventManager->Initialize();
        engine::GameObject& eye = engine::GameObject::Create("Main Camera");
        eye.SetTag(engine::Camera::kMainCameraTag);
        camera = &eye.AddComponent<engine::Camera>();
        brain = &eye.AddComponent<engine::CameraBrain>();
        brain->defaultBlend = 0.0f;
        director = &engine::GameObject::Create("CameraMaster").AddComponent<CameraMaster>();
    }
    ~DirectorTest() override { app.Shutdown(); }

    // A virtual camera with a framing transposer and the hand-held noise, inactive like the cameras
    // of a level until the director makes one live.
    engine::VirtualCamera& MakeVirtualCamera(const std::string& name, bool withNoise = true) {
        engine::GameObject& go = engine::GameObject::Create(name);
        engine::VirtualCamera& vcam = go.AddComponent<engine::VirtualCamera>();
        go.AddComponent<engine::FramingTransposer>();
        if (withNoise) go.AddComponent<engine::CameraNoise>();
        go.SetActive(false);
        return vcam;
    }
    // The director's Default camera, live after the scene's initialisation.
    engine::VirtualCamera& InitializeWithDefaultCamera() {
        engine::VirtualCamera& vcam = MakeVirtualCamera("Default Cam");
        director->cameras.push_back(CameraState{"Default", &vcam, false, {}});
        director->OnSceneLoadComplete();
        return vcam;
    }
    static CameraFovData Layer(const char* name, CameraFovData::FovMode mode, float fov, float weight,
                               int32_t priority = 0) {
        CameraFovData layer;
        layer.dataName = name;
        layer.mode = mode;
        layer.fieldOfView = fov;
        layer.weight = weight;
        layer.priority = priority;
        return layer;
    }
    void Raise(EventTypes type) { registry->EventManager().InvokeEvent(type, nullptr); }
    void RunSeconds(float seconds) { app.RunFrames(int(seconds * 60.0f + 0.5f)); }

    engine::Application app;  // headless, 1/60 s per frame
    Vorn::Managers::MainManager* registry = nullptr;
    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
    CameraMaster* director = nullptr;
};

}  // namespace Game::testing
