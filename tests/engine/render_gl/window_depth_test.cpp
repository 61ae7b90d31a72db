// A window opened without a depth buffer on the CPU rasteriser, as the game opens it: the renderer then
// draws every scene into its own target, which has depth, and copies it to the window.
#include <gtest/gtest.h>

#include "engine/render/primitive_meshes.h"
#include "gl_scene_fixture.h"

namespace {

using engine::Color;
using engine::Vec3;
using render_gl_test::Near;
using render_gl_test::Rgb;
using render_gl_test::ToRgb;

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};

class WindowWithoutDepthTest : public render_gl_test::GlSceneTest {
protected:
    void Configure(engine::WindowPlatformSettings& settings) override { settings.window.depthOnCpuRasteriser = false; }

    // A small red box in front of a large blue one, unlit. Opaque items go front to back, so the blue
    // box is drawn over the red one and only a depth test keeps the red one in front.
    engine::Camera& NearAndFarBoxes() {
        engine::Camera& camera = MakeCamera({0, 0, -6}, {0, 0, 0});
        MakeRenderer(engine::BoxMesh(Vec3(1.0f)), MakeMaterial(kRed, engine::ShadingModel::Unlit), {0, 0, -2});
        MakeRenderer(engine::BoxMesh(Vec3(6.0f)), MakeMaterial(kBlue, engine::ShadingModel::Unlit), {0, 0, 4});
        return camera;
    }
};

TEST_F(WindowWithoutDepthTest, TheSceneIsDrawnWithDepthThroughItsOwnTargetAtAnyScale) {
    ASSERT_TRUE(renderer().IsSoftware()) << "the tests run on the CPU rasteriser";
    EXPECT_FALSE(window_->window().hasDepth());
    engine::Camera& camera = NearAndFarBoxes();
    struct Case {
        const char* name;
        float scale;
    };
    for (const Case& c : {Case{"full size", 1.0f}, Case{"scaled", engine::kSoftwareSceneScale}}) {
        renderer().SetSceneScale(c.scale);
        DrawFrame();
        EXPECT_TRUE(Near(AtScreenPoint(camera.WorldToScreenPoint(Vec3(0, 0, -2))), ToRgb(kRed), 4)) << c.name;
        EXPECT_TRUE(Near(AtScreenPoint(camera.WorldToScreenPoint(Vec3(1.5f, 1.5f, 1))), ToRgb(kBlue), 4)) << c.name;
        EXPECT_TRUE(Near(At(0, 0), ToRgb(engine::kDefaultSkyColor), 3)) << c.name << ": " << At(0, 0);
        EXPECT_EQ(renderer().counters().drawCalls, 2 + 1 + 1) << c.name << ": the boxes, the sky and the copy";
    }
}

class WindowWithDepthTest : public render_gl_test::GlSceneTest {};

TEST_F(WindowWithDepthTest, ByDefaultTheWindowHasDepthAndAFullSizeSceneGoesStraightToIt) {
    EXPECT_TRUE(window_->window().hasDepth());
    MakeCamera({0, 0, -6}, {0, 0, 0});
    MakeRenderer(engine::BoxMesh(Vec3(1.0f)), MakeMaterial(kRed, engine::ShadingModel::Unlit), {0, 0, -2});
    DrawFrame();
    EXPECT_EQ(renderer().counters().drawCalls, 1 + 1) << "the box and the sky, no copy";
}

}  // namespace
