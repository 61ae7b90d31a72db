// The camera's per-frame costs: the brain driving the main camera from three virtual cameras (a
// damped, noisy chase camera on a moving car, a fixed one aiming at it, one on standby), with and
// without a blend running, and the director's field of view from four layers. Each steady frame
// allocates nothing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/framing_transposer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "game/camera/camera_master.h"

namespace {

using Mode = Game::CameraFovData::FovMode;

Game::CameraFovData Layer(Mode mode, float fov, float weight) {
    Game::CameraFovData layer;
    layer.mode = mode;
    layer.fieldOfView = fov;
    layer.weight = weight;
    return layer;
}

// A race's camera rig: the main camera and its brain, three virtual cameras and the director.
struct Rig {
    Rig() {
        engine::SceneManager::Register("Bench", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Bench");
        engine::GameObject& eye = engine::GameObject::Create("Main Camera");
        eye.SetTag(engine::Camera::kMainCameraTag);
        eye.AddComponent<engine::Camera>();
        brain = &eye.AddComponent<engine::CameraBrain>();
        car = &engine::GameObject::Create("Car").transform();

        chase = &MakeCamera("Chase", 10);
        chase->Follow = car;
        engine::FramingTransposer& body = chase->gameObject().AddComponent<engine::FramingTransposer>();
        body.trackedObjectOffset = engine::Vec3(0, 2, 0);
        body.damping = engine::Vec3(0.3f, 0.5f, 0.8f);
        chase->gameObject().AddComponent<engine::CameraNoise>();
        fixed = &MakeCamera("Grandstand", 5);
        fixed->transform().SetPosition(engine::Vec3(30, 10, 0));
        fixed->LookAt = car;
        MakeCamera("Standby", 1);

        director = &engine::GameObject::Create("CameraMaster").AddComponent<Game::CameraMaster>();
        director->cameras = {Game::CameraState{"Default", chase, false, {}}};
        director->fovs = {Layer(Mode::Equal, 60, 1), Layer(Mode::Addition, 10, 0.5f),
                          Layer(Mode::Addition, 5, 0), Layer(Mode::Addition, 15, 0.8f)};
        director->OnSceneLoadComplete();
        director->SetNoiseAmplitude(1.5f);
        app.RunFrames(120);
    }
    engine::VirtualCamera& MakeCamera(const char* name, int priority) {
        engine::VirtualCamera& vcam = engine::GameObject::Create(name).AddComponent<engine::VirtualCamera>();
        vcam.priority = priority;
        return vcam;
    }
    void DriveOn() {
        ++step;
        car->SetPositionAndRotation(engine::Vec3(std::sin(step * 0.01f) * 20.0f, 0.0f, step * 0.5f),
                                    engine::Quaternion::Euler(0.0f, std::cos(step * 0.01f) * 30.0f, 0.0f));
    }

    engine::Application app;
    engine::CameraBrain* brain = nullptr;
    engine::Transform* car = nullptr;
    engine::VirtualCamera* chase = nullptr;
    engine::VirtualCamera* fixed = nullptr;
    Game::CameraMaster* director = nullptr;
    int step = 0;
};

// A whole frame of a scene that holds only the camera rig.
void BM_CameraFrame(benchmark::State& state) {
    Rig rig;
    {
        bench_support::AllocationCounter allocations(state);
        for (auto _ : state) {
            rig.DriveOn();
            rig.app.RunFrame();
        }
    }
    benchmark::DoNotOptimize(rig.brain->output().position);
}
BENCHMARK(BM_CameraFrame)->Unit(benchmark::kMicrosecond);

// One brain step with a blend between the chase and the grandstand camera always running.
void BM_BrainStepWhileBlending(benchmark::State& state) {
    Rig rig;
    rig.brain->defaultBlend = 1e9f;
    rig.fixed->priority = 20;
    rig.brain->ManualUpdate(1.0f / 60.0f);
    {
        bench_support::AllocationCounter allocations(state);
        for (auto _ : state) {
            rig.DriveOn();
            rig.brain->ManualUpdate(1.0f / 60.0f);
        }
    }
    if (!rig.brain->isBlending()) state.SkipWithError("the blend ended");
    benchmark::DoNotOptimize(rig.brain->output().position);
}
BENCHMARK(BM_BrainStepWhileBlending);

// The director's field of view from its four layers, written to the live lens.
void BM_DirectorFov(benchmark::State& state) {
    Rig rig;
    {
        bench_support::AllocationCounter allocations(state);
        for (auto _ : state) {
            rig.director->SetFov(Game::CameraFovs::SpeedFov, float(rig.step++ % 100) * 0.01f);
            rig.director->UpdateFov();
        }
    }
    benchmark::DoNotOptimize(rig.director->currentFov);
}
BENCHMARK(BM_DirectorFov);

}  // namespace

BENCHMARK_MAIN();
