#pragma once
// A real window and GL context on SDL's offscreen driver (Mesa's rasteriser on the CPU), an
// application running one empty scene on a virtual clock, and short ways to place a camera and meshes
// and read back the frame the renderer drew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl_window_platform.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_lighting.h"

namespace render_gl_test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline int Byte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }
inline Rgb ToRgb(engine::Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b)}; }
inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
inline int Brightness(Rgb c) { return c.r + c.g + c.b; }

class GlSceneTest : public testing::Test {
public:
    static constexpr int kSize = 64;

protected:

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::WindowPlatformSettings settings;
        settings.window.width = kSize;
        settings.window.height = kSize;
        Configure(settings);
        settings.virtualFrameTime = 1.0 / 60.0;
        auto platform = std::make_unique<engine::SdlWindowPlatform>(settings);
        window_ = platform.get();
        app_ = std::make_unique<engine::Application>(std::move(platform));
        engine::SceneManager::Register("GlTest", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("GlTest");
        app_->RunFrame();
        ASSERT_NE(window_->renderer(), nullptr);
        // Pixel for pixel and pass for pass: the scene at the window's own size.
        renderer().SetSceneScale(1.0f);
    }

    void TearDown() override { app_.reset(); }

    // Changes the window's settings before it opens.
    virtual void Configure(engine::WindowPlatformSettings&) {}

    engine::GlRenderer& renderer() { return *window_->renderer(); }

    engine::Camera& MakeCamera(engine::Vec3 position, engine::Vec3 target) {
        engine::GameObject& object = engine::GameObject::Create("Camera");
        object.SetTag(engine::Camera::kMainCameraTag);
        object.transform().SetPosition(position);
        object.transform().LookAt(target);
        return object.AddComponent<engine::Camera>();
    }

    // A sun along `direction`, a flat grey ambient and no fog, so that shades are easy to predict.
    engine::SceneLighting& MakeLighting(engine::Vec3 direction, engine::Color ambient = {0.2f, 0.2f, 0.2f, 1.0f}) {
        engine::GameObject& object = engine::GameObject::Create("Light");
        object.transform().SetRotation(engine::Quaternion::LookRotation(glm::normalize(direction), engine::Vec3(0.01f, 1, 0.01f)));
        auto& lighting = object.AddComponent<engine::SceneLighting>();
        lighting.sunColor = engine::Color{0.8f, 0.8f, 0.8f, 1.0f};
        lighting.ambientSky = ambient;
        lighting.ambientGround = ambient;
        lighting.fog = false;
        return lighting;
    }

    static engine::MaterialRef MakeMaterial(engine::Color color, engine::ShadingModel shading = engine::ShadingModel::Lit,
                                            engine::BlendMode blend = engine::BlendMode::Opaque) {
        auto material = std::make_shared<engine::Material>("Test", color);
        material->shading = shading;
        material->blend = blend;
        return material;
    }

    engine::MeshRenderer& MakeRenderer(std::shared_ptr<const engine::Mesh> mesh, engine::MaterialRef material,
                                       engine::Vec3 position, engine::Quat rotation = engine::Quat(1, 0, 0, 0)) {
        engine::GameObject& object = engine::GameObject::Create("Item");
        object.transform().SetPositionAndRotation(position, rotation);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.SetMaterial(0, std::move(material));
        return renderer;
    }

    // Runs one frame of the loop, then draws it again by hand and reads it back before any swap.
    void DrawFrame() {
        app_->RunFrame();
        renderer().Draw(kSize, kSize);
        engine::ReadFramePixels(kSize, kSize, pixels_);
    }

    // x from the left, y from the bottom (the camera's screen points).
    Rgb At(int x, int y) const {
        const int row = kSize - 1 - y;
        const uint8_t* p = pixels_.data() + (static_cast<size_t>(row) * kSize + static_cast<size_t>(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    Rgb AtScreenPoint(engine::Vec3 screen) const {
        return At(std::clamp(int(screen.x), 0, kSize - 1), std::clamp(int(screen.y), 0, kSize - 1));
    }

    // One quad of 2 × 2 in the local XY plane, its front toward local -Z (clockwise seen from there).
    static std::shared_ptr<const engine::Mesh> QuadFacingMinusZ() {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        mesh->normals.assign(4, engine::Vec3(0, 0, -1));
        mesh->indices = {0, 1, 2, 0, 2, 3};
        return mesh;
    }

    engine::SdlWindowPlatform* window_ = nullptr;
    std::unique_ptr<engine::Application> app_;
    std::vector<uint8_t> pixels_;
};

}  // namespace render_gl_test
