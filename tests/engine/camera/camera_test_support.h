#pragma once
// A running headless application with one empty scene and a known screen size, and helpers that
// build cameras the way content code does.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/framing_transposer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"

namespace engine::testing {

class CameraWorld : public ::testing::Test {
protected:
    CameraWorld() {
        Screen::SetSize(1280, 720);
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
    }
    ~CameraWorld() override {
        app.Shutdown();
        Screen::SetSize(1080, 1920);
    }

    // The main camera with its brain; the brain cuts unless a blend time is given.
    CameraBrain& MakeBrain(float blend = 0.0f, Ease ease = Ease::Linear) {
        GameObject& go = GameObject::Create("Main Camera");
        go.SetTag(Camera::kMainCameraTag);
        camera = &go.AddComponent<Camera>();
        CameraBrain& brain = go.AddComponent<CameraBrain>();
        brain.defaultBlend = blend;
        brain.blendEase = ease;
        return brain;
    }
    VirtualCamera& MakeVirtualCamera(const std::string& name, int priority, Vec3 position = Vec3(0.0f)) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        VirtualCamera& vcam = go.AddComponent<VirtualCamera>();
        vcam.priority = priority;
        return vcam;
    }
    Transform& MakeTarget(Vec3 position, float yawDegrees = 0.0f) {
        Transform& t = GameObject::Create("Target").transform();
        t.SetPositionAndRotation(position, Quaternion::Euler(0.0f, yawDegrees, 0.0f));
        return t;
    }
    Vec3 CameraPosition() const { return camera->transform().position(); }

    Application app;  // headless, 1/60 s per frame
    Camera* camera = nullptr;
};

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Equal rotations (q and -q are the same turn).
inline void ExpectSameRotation(Quat actual, Quat expected, float degrees = 0.01f) {
    EXPECT_LT(Quaternion::Angle(actual, expected), degrees);
}

}  // namespace engine::testing
