// The toolkit scene: every component it shows works in it, opened the way --scene Toolkit opens it.
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/find_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/camera/camera_constraint.h"
#include "game/content/toolkit_scene.h"
#include "game/ui/debug_overlay.h"
#include "game/utility/move_controller.h"
#include "game/utility/triangulator.h"
#include "support/game_world.h"

namespace {

// Each test gets a freshly loaded toolkit scene. The scripted input is declared after the world,
// so it is built after it and destroyed before it.
class ToolkitScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::LoadScene(game::content::kToolkitScene, engine::LoadSceneMode::Single));
        // The scene runs its first frames before it is searched for the controller.
        world.app.RunFrames(2);
        mover = engine::FindObjectOfType<MoveController>();
        ASSERT_NE(mover, nullptr);
    }
    testing_support::GameWorld world;
    engine::ScriptedInput input;
    MoveController* mover = nullptr;
};

// The car is dragged far to the side, released, sent home with one key press and handed back to
// the player with a second.
TEST_F(ToolkitScene, ADragSlidesTheCarWithinItsBandAndReturnSendsItHome) {
    input.PointerDown(engine::Vec2(540.0f, 900.0f));
    for (int step = 1; step <= 30; ++step) {
        // The pointer travels from 540 to 1740 in thirty moves of 40, with a frame after each, so
        // the controller meets a drag and not a single jump.
        input.PointerMove(engine::Vec2(540.0f + step * 40.0f, 900.0f));
        world.app.RunFrame();
    }
    input.PointerUp();
    // The position is read a second after the release, so the band must also hold once the finger
    // is up.
    world.RunSeconds(1.0);
    const float slid = mover->transform().localPosition().x;
    EXPECT_GT(slid, 1.0f);
    EXPECT_LE(slid, MoveController::kBand + 1e-3f);

    input.KeyPress(engine::KeyCode::Return);  // the finish trigger
    world.RunSeconds(2.0);
    EXPECT_FALSE(mover->startGame);
    EXPECT_NEAR(mover->transform().localPosition().x, 0.0f, 0.05f);
    input.KeyPress(engine::KeyCode::Return);  // and again: dragging is back
    world.app.RunFrames(3);
    EXPECT_TRUE(mover->startGame);
}

TEST_F(ToolkitScene, ItShowsATriangulatedStarAFacingLabelACyclingSkyAndTheOverlay) {
    auto* star = engine::FindObjectOfType<Vorn::Utility::Triangulator::PolygonTester>();
    ASSERT_NE(star, nullptr);
    const auto* renderer = star->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Ten corners of a five-pointed star make eight triangles.
    EXPECT_EQ(renderer->mesh->triangleCount(), 8u);

    auto* label = engine::FindObjectOfType<CameraConstraint>();
    ASSERT_NE(label, nullptr);
    const engine::MaterialRef sky = engine::RenderSettings::skybox();
    ASSERT_TRUE(sky);
    // The colour is kept as a value, because the same material is read again after the wait.
    const engine::Color before = sky->GetColor("_BottomColor");
    world.RunSeconds(6.0);
    const engine::Quat camera = engine::Camera::main()->transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // above 0.9999 means the label and the camera differ by less than about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(label->transform().rotation(), camera)), 0.9999f);
    const engine::Color after = sky->GetColor("_BottomColor");
    // The change is summed over the three channels, so the check holds whichever way the sky's
    // colour moves.
    EXPECT_GT(std::abs(after.r - before.r) + std::abs(after.g - before.g) + std::abs(after.b - before.b), 0.02f);

    auto* overlay = engine::FindObjectOfType<Vorn::Utility::Debugger::DebugOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->shown());
}

}  // namespace
