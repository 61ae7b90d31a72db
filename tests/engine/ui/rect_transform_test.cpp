/*
 * Checks how anchors, pivots, offsets and sizes place a rectangle, and how that ties in with the
 * ordinary transform. A parameterised fixture builds the same layout on several screen sizes and
 * compares pixels. The single tests then change a parent's size, the offsets, the transform or the
 * hierarchy and read the result back, mostly without running a frame, so the getters have to be up
 * to date on their own. Except in the world-free hierarchy test, the canvas from MakeCanvas is the
 * root that maps units to screen pixels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::ExpectRectNear;
using testing::UITest;

// At every screen size the canvas's scale factor s is sqrt(w/1080 * h/1920); elements keep their
// sizes in canvas units, so on the screen they measure s times as much.
struct ScreenCase {
    const char* name;
    int width;
    int height;
    float scale;
};

class ScreenSizeTest : public UITest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        // Set before the canvas is made, so the layout is built at this size and not adapted to it
        // afterwards.
        Screen::SetSize(GetParam().width, GetParam().height);
        canvas = &MakeCanvas();
        GameObject& root = canvas->gameObject();

        // After the name come the anchor, the pivot, the anchored position and the size. Here the
        // box's upper-left corner sits 40 right of and 60 below the canvas's upper-left corner.
        topLeft = &RectTransform::Of(
            Element(root, "topLeft", Vec2(0, 1), Vec2(0, 1), Vec2(40, -60), Vec2(200, 100)));
        bottomCentre = &RectTransform::Of(
            Element(root, "bottom", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 100), Vec2(300, 80)));

        stretched = &RectTransform::Of(CreateUIChild(root, "stretched"));
        // With the anchors on opposite corners the offsets act as insets: 20 left, 30 below, 20
        // right and 50 above.
        stretched->SetAnchors(Vec2(0), Vec2(1));
        stretched->SetOffsetMin(Vec2(20, 30));
        stretched->SetOffsetMax(Vec2(-20, -50));

        // Hangs from the middle of the stretched area's right edge, so its place depends on two
        // levels of layout.
        nested = &RectTransform::Of(Element(stretched->gameObject(), "nested", Vec2(1, 0.5f), Vec2(1, 0.5f),
                                            Vec2(-10, 0), Vec2(50, 50)));
    }

    Canvas* canvas = nullptr;
    RectTransform* topLeft = nullptr;
    RectTransform* bottomCentre = nullptr;
    RectTransform* stretched = nullptr;
    RectTransform* nested = nullptr;
};

TEST_P(ScreenSizeTest, ElementsLandWhereTheirAnchorsPutThemOnTheScreen) {
    const float w = float(GetParam().width);
    const float h = float(GetParam().height);
    const float s = GetParam().scale;

    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    ExpectRectNear(canvas->rectTransform().GetScreenRect(), ScreenRect{0, 0, w, h});
    // The top edge is 60 units below the screen's top and the box is 100 high, so the bottom is at
    // h - 160 * s. In portrait that gives {40, 1760, 200, 100}.
    ExpectRectNear(topLeft->GetScreenRect(), ScreenRect{40 * s, h - 160 * s, 200 * s, 100 * s});
    ExpectRectNear(bottomCentre->GetScreenRect(), ScreenRect{w / 2 - 150 * s, 100 * s, 300 * s, 80 * s});
    ExpectRectNear(stretched->GetScreenRect(), ScreenRect{20 * s, 30 * s, w - 40 * s, h - 80 * s});
    // The stretched area runs from 30 * s to h - 50 * s. In portrait its middle is (30 + 1870) / 2
    // = 950. The nested box ends 20 + 10 units from the right and is 50 wide, which puts its left
    // edge at w - 80 * s.
    const float middle = (30 * s + (h - 50 * s)) / 2;
    ExpectRectNear(nested->GetScreenRect(), ScreenRect{w - 80 * s, middle - 25 * s, 50 * s, 50 * s});
}

TEST_P(ScreenSizeTest, AScreenChangeReachesEveryTransformByTheNextFrame) {
    // Built at the case's size, then the screen turns portrait; nothing asks the rectangles.
    Screen::SetSize(1080, 1920);
    app.RunFrame();
    // Reads the plain transform, not the rectangle: the frame alone must have carried the new
    // layout down to it.
    const Vec3 corner = nested->transform().position();
    EXPECT_NEAR(corner.x, 1080 - 20 - 10, 0.01f)
        << "the pivot sits 10 units left of the stretched area's edge";
    EXPECT_NEAR(corner.y, (30 + 1870) / 2.0f, 0.01f);
}

// Square gives sqrt(1000/1080 * 1000/1920) = 1000/1440. Landscape1080 gives 1 because its two
// ratios, 16/9 and 9/16, cancel out.
INSTANTIATE_TEST_SUITE_P(Table, ScreenSizeTest,
                         ::testing::Values(ScreenCase{"Portrait", 1080, 1920, 1.0f},
                                           ScreenCase{"HalfPortrait", 540, 960, 0.5f},
                                           ScreenCase{"DoublePortrait", 2160, 3840, 2.0f},
                                           ScreenCase{"Landscape720", 1280, 720, 2.0f / 3.0f},
                                           ScreenCase{"Landscape1080", 1920, 1080, 1.0f},
                                           ScreenCase{"Square", 1000, 1000, 1000.0f / 1440.0f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

using RectTransformTest = UITest;

TEST_F(RectTransformTest, StretchedRectanglesFollowTheirParentsSize) {
    GameObject& root = MakeCanvas().gameObject();
    RectTransform& panel =
        RectTransform::Of(Element(root, "panel", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 200)));
    RectTransform& fill = RectTransform::Of(CreateUIChild(panel.gameObject(), "fill"));
    // Anchored to the left half of the panel, so the width is half the parent's plus the size
    // delta: 400 / 2 - 10 = 190, and 600 / 2 - 10 = 290 after the parent grows.
    fill.SetAnchors(Vec2(0, 0), Vec2(0.5f, 1));
    fill.SetSizeDelta(Vec2(-10, 0));
    EXPECT_EQ(fill.rect().size(), Vec2(190, 200));

    panel.SetSizeDelta(Vec2(600, 100));
    EXPECT_EQ(fill.rect().size(), Vec2(290, 100));
    // The left half of the panel, 10 narrower around its centre.
    ExpectRectNear(fill.GetScreenRect(), ScreenRect{540 - 300 + 5, 960 - 50, 290, 100});
    EXPECT_NEAR(fill.transform().position().x, 540 - 150, 1e-3f) << "its transform moved with the parent";
}

TEST_F(RectTransformTest, OffsetsAndSizesAreTwoViewsOfOneRectangle) {
    GameObject& root = MakeCanvas().gameObject();
    RectTransform& r =
        RectTransform::Of(Element(root, "r", Vec2(0.5f), Vec2(0.25f, 0.75f), Vec2(10, 20), Vec2(100, 40)));
    // The pivot is a quarter along the width of 100 and three quarters up the height of 40, so the
    // corner lies 25 left of and 30 below the anchored position.
    EXPECT_EQ(r.offsetMin(), Vec2(10 - 25, 20 - 30));
    EXPECT_EQ(r.offsetMax(), Vec2(10 + 75, 20 + 10));

    r.SetOffsetMax(Vec2(100, 50));  // grows up and right; the lower-left corner stays
    EXPECT_EQ(r.offsetMin(), Vec2(-15, -10));
    // Width 100 - (-15) = 115 and height 50 - (-10) = 60.
    EXPECT_EQ(r.sizeDelta(), Vec2(115, 60));

    r.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
    EXPECT_EQ(r.rect().width, 300);

    // Moves the anchoring to the parent's top edge; the upper edge ends 10 below it, at 1910 of
    // 1920.
    r.SetInsetAndSizeFromParentEdge(RectEdge::Top, 10, 100);
    const ScreenRect onScreen = r.GetScreenRect();
    EXPECT_NEAR(onScreen.y + onScreen.height, 1920 - 10, 1e-3f);
    EXPECT_NEAR(onScreen.height, 100, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject& root = MakeCanvas().gameObject();
    RectTransform& r =
        RectTransform::Of(Element(root, "r", Vec2(0, 1), Vec2(0, 1), Vec2(40, -60), Vec2(100, 100)));
    const Vec3 local = r.transform().localPosition();
    // A move of the transform is carried into the anchored position by the same amount: (40 + 15,
    // -60 - 5).
    r.transform().SetLocalPosition(local + Vec3(15, -5, 0));
    EXPECT_EQ(r.anchoredPosition(), Vec2(55, -65));

    r.transform().SetPosition(Vec3(500, 500, 0));  // pixels: the canvas's world space is the screen
    // The pivot is the upper-left corner, so the box extends right and down from (500, 500) and
    // its bottom is at 400.
    ExpectRectNear(r.GetScreenRect(), ScreenRect{500, 400, 100, 100});
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPoseOrTheAnchoredPositionAsAsked) {
    GameObject& root = MakeCanvas().gameObject();
    // The two parents are equal in size but sit in different places, so keeping the world pose and
    // keeping the anchored position give different results.
    GameObject& left = Element(root, "left", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0), Vec2(300, 300));
    GameObject& right = Element(root, "right", Vec2(1, 1), Vec2(1, 1), Vec2(0), Vec2(300, 300));
    GameObject& flying = Element(left, "flying", Vec2(1, 1), Vec2(0.5f), Vec2(-20, -20), Vec2(40, 40));
    GameObject& placed = Element(left, "placed", Vec2(1, 1), Vec2(0.5f), Vec2(-20, -20), Vec2(40, 40));
    const ScreenRect before = RectTransform::Of(flying).GetScreenRect();

    flying.SetParent(&right, true);
    ExpectRectNear(RectTransform::Of(flying).GetScreenRect(), before);

    placed.SetParent(&right, false);
    EXPECT_EQ(RectTransform::Of(placed).anchoredPosition(), Vec2(-20, -20))
        << "the local pose came along, so the anchoring does too";
    // The parent's upper-right corner is now the screen's, (1080, 1920). The centre lies at (1060,
    // 1900), and half of 40 off each way gives (1040, 1880).
    ExpectRectNear(RectTransform::Of(placed).GetScreenRect(), ScreenRect{1040, 1880, 40, 40});
}

// The canvas above a rectangle and the parent's rectangle are kept between calls; every change of the
// hierarchy above (a new parent, a component added or destroyed) must show in the next answer.
TEST_F(RectTransformTest, TheCanvasesAndParentRectangleAboveFollowEveryChangeOfTheHierarchy) {
    GameObject& holder = GameObject::Create("holder");
    GameObject& plain = holder.CreateChild("plain");
    // Three levels, with no rectangle on "plain" in the middle, so the panel has a parent object
    // but no parent rectangle.
    GameObject& panel = CreateUIChild(plain, "panel");
    Canvas& inner = panel.AddComponent<Canvas>();
    RectTransform& rect = RectTransform::Of(panel);
    EXPECT_EQ(rect.rootCanvas(), &inner);
    EXPECT_EQ(rect.parentRect(), nullptr);
    EXPECT_TRUE(inner.isRootCanvas());

    Canvas& outer = holder.AddComponent<Canvas>();
    EXPECT_EQ(rect.rootCanvas(), &outer) << "a canvas added further up is the outermost now";
    EXPECT_FALSE(inner.isRootCanvas());

    // The parent's rectangle was null above. This change happens on the parent and not on the
    // panel, so the panel's kept answer must be dropped as well.
    RectTransform& plainRect = RectTransform::Of(plain);
    EXPECT_EQ(rect.parentRect(), &plainRect) << "the parent gained a rectangle";

    // Keeping the old answer here would hand out a pointer to a destroyed component.
    Object::DestroyImmediate(&outer);
    EXPECT_EQ(rect.rootCanvas(), &inner) << "the destroyed canvas is never handed out";

    GameObject& elsewhere = MakeCanvas("elsewhere").gameObject();
    // The panel carries its own canvas along, but under another canvas that one is no longer the
    // outermost.
    panel.SetParent(&elsewhere, false);
    EXPECT_EQ(rect.rootCanvas(), elsewhere.GetComponent<Canvas>());
    EXPECT_EQ(rect.parentRect(), &RectTransform::Of(elsewhere));

    // Without a parent the panel's own canvas is the root again; once it is destroyed too, the
    // answer is null.
    panel.SetParent(nullptr, false);
    EXPECT_EQ(rect.rootCanvas(), &inner);
    EXPECT_EQ(rect.parentRect(), nullptr);
    Object::DestroyImmediate(&inner);
    EXPECT_EQ(rect.rootCanvas(), nullptr);
}

TEST_F(RectTransformTest, ScaledAndRotatedElementsMapScreenPointsIntoTheirRectangle) {
    GameObject& root = MakeCanvas().gameObject();
    RectTransform& r = RectTransform::Of(Element(root, "r", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 100)));
    r.transform().SetLocalEulerAngles(Vec3(0, 0, 90));
    r.transform().SetLocalScale(Vec3(2, 2, 1));
    // Turned a quarter and doubled: on the screen it is 200 wide and 400 high around the centre.
    ExpectRectNear(r.GetScreenRect(), ScreenRect{440, 760, 200, 400});
    // Both points tell the turned shape from an unturned one: without the rotation the box would
    // span x 340..740 and y 860..1060, so the first would miss and the second would hit.
    EXPECT_TRUE(r.ContainsScreenPoint(Vec2(540, 1150)));
    EXPECT_FALSE(r.ContainsScreenPoint(Vec2(700, 960)));
    Vec2 local;
    // The point is 100 pixels above the centre. Undoing the scale of 2 leaves 50 local units,
    // along x because of the quarter turn.
    ASSERT_TRUE(r.ScreenPointToLocalPoint(Vec2(540, 1060), local));
    EXPECT_NEAR(std::abs(local.x), 50.0f, 1e-3f) << "100 pixels along the turned, doubled x axis";
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
