/*
 * Checks how a canvas gets its size and scale from the screen and its scaler's settings. The
 * table-driven test sets a screen size, configures the scaler and compares the factor, the
 * canvas's rectangle and its world pose. The remaining tests cover setter limits and a world-space
 * canvas, which does not follow the screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/transform.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::UITest;

struct ScalerCase {
    const char* name;
    std::function<void(CanvasScaler&)> configure;
    int width;
    int height;
    float factor;
};

class ScalerTest : public UITest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerTest, TheCanvasIsTheScreenDividedByTheFactor) {
    // The screen has its size before the canvas exists. No frame is run between configuring the
    // scaler and the checks, so the getters must already reflect the new settings.
    Screen::SetSize(GetParam().width, GetParam().height);
    Canvas& canvas = MakeCanvas();
    GetParam().configure(*canvas.GetComponent<CanvasScaler>());

    EXPECT_NEAR(canvas.scaleFactor(), GetParam().factor, 1e-4f);
    // For Landscape720 the canvas measures 1280 / (2/3) = 1920 by 720 / (2/3) = 1080 units.
    const Vec2 size = canvas.rectTransform().rect().size();
    EXPECT_NEAR(size.x, GetParam().width / GetParam().factor, 0.01f);
    EXPECT_NEAR(size.y, GetParam().height / GetParam().factor, 0.01f);
    // The canvas's world space is the screen: its centre sits mid-screen, scaled by the factor.
    EXPECT_EQ(canvas.transform().position(), Vec3(GetParam().width / 2.0f, GetParam().height / 2.0f, 0.0f));
    EXPECT_NEAR(canvas.transform().localScale().x, GetParam().factor, 1e-4f);
}

void Defaults(CanvasScaler&) {}

// The default factor is the geometric mean of the width and height ratios to 1080 x 1920.
// WideDesktop gives sqrt(2560/1080 * 1080/1920) = sqrt(1.3333) = 1.1547. Expand takes the smaller
// ratio, so the canvas is at least as large as the reference both ways; Shrink takes the larger
// one.
INSTANTIATE_TEST_SUITE_P(
    Table, ScalerTest,
    ::testing::Values(
        ScalerCase{"PortraitReference", Defaults, 1080, 1920, 1.0f},
        ScalerCase{"SmallPhone", Defaults, 720, 1280, 2.0f / 3.0f},
        // Matching halfway, a landscape screen shows the reference's area turned on its side.
        ScalerCase{"Landscape720", Defaults, 1280, 720, 2.0f / 3.0f},
        ScalerCase{"WideDesktop", Defaults, 2560, 1080, 1.1547005f},
        ScalerCase{"MatchWidth", [](CanvasScaler& s) { s.SetMatchWidthOrHeight(0.0f); }, 1280, 720,
                   1280.0f / 1080.0f},
        ScalerCase{"MatchHeight", [](CanvasScaler& s) { s.SetMatchWidthOrHeight(1.0f); }, 1280, 720,
                   720.0f / 1920.0f},
        ScalerCase{"Expand", [](CanvasScaler& s) { s.SetScreenMatchMode(ScreenMatchMode::Expand); }, 1280,
                   720, 720.0f / 1920.0f},
        ScalerCase{"Shrink", [](CanvasScaler& s) { s.SetScreenMatchMode(ScreenMatchMode::Shrink); }, 1280,
                   720, 1280.0f / 1080.0f},
        ScalerCase{"ConstantPixelSize",
                   [](CanvasScaler& s) {
                       s.SetUiScaleMode(ScaleMode::ConstantPixelSize);
                       s.SetScaleFactor(2.0f);
                   },
                   1280, 720, 2.0f},
        ScalerCase{"OtherReference", [](CanvasScaler& s) { s.SetReferenceResolution(Vec2(1280, 720)); }, 1280,
                   720, 1.0f}),
    [](const ::testing::TestParamInfo<ScalerCase>& info) { return std::string(info.param.name); });

using CanvasTest = UITest;

TEST_F(CanvasTest, ScalerSettingsOutsideTheirRangeAreRefused) {
    CanvasScaler& scaler = *MakeCanvas().GetComponent<CanvasScaler>();
    EXPECT_THROW(scaler.SetReferenceResolution(Vec2(0, 1920)), ArgumentError);
    EXPECT_THROW(scaler.SetScaleFactor(-1.0f), ArgumentError);
    // Unlike the two setters above, which throw, this one clamps: 3 becomes 1.
    scaler.SetMatchWidthOrHeight(3.0f);
    EXPECT_EQ(scaler.matchWidthOrHeight(), 1.0f);
}

TEST_F(CanvasTest, AWorldSpaceCanvasKeepsItsOwnRectangleAndPlace) {
    Canvas& canvas = MakeCanvas();
    canvas.SetRenderMode(RenderMode::WorldSpace);
    RectTransform& rect = canvas.rectTransform();
    rect.SetSizeDelta(Vec2(400, 200));
    canvas.transform().SetPosition(Vec3(3, 2, 10));
    // 400 x 200 units at 0.01 make a rectangle of 4 x 2 world units.
    canvas.transform().SetLocalScale(Vec3(0.01f));
    // A new screen size and a frame would resize a screen canvas; here both the rectangle and the
    // pose must survive them.
    Screen::SetSize(1280, 720);
    app.RunFrame();

    EXPECT_EQ(rect.rect().size(), Vec2(400, 200));
    const auto corners = rect.GetWorldCorners();
    // Around the centre (3, 2), the left edge is at 3 - 2 = 1 and the top edge at 2 + 1 = 3.
    EXPECT_NEAR(corners[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(corners[2].y, 3.0f, 1e-5f);
    EXPECT_THROW(rect.GetScreenRect(), InvalidOperationError)
        << "it needs a camera to be found on the screen";
}

}  // namespace
}  // namespace engine
