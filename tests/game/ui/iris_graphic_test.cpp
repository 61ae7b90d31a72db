// The iris's picture: a black screen with a round hole as wide as the shape, with neither gaps nor
// overlaps, that takes touches only where it is black.
#include "game/ui/iris_graphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "booted_menu.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_mesh.h"
#include "game/ui/loading_panel.h"
#include "game/ui/looney_toons_script.h"
#include "ui_test_support.h"

namespace {

using engine::Rect;
using engine::UIMesh;
using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
// The hole is a polygon drawn around the circle: its area is larger by N tan(pi / N) / pi - 1.
const float kHoleExcess = IrisGraphic::kSegments * std::tan(kPi / IrisGraphic::kSegments) / kPi - 1.0f;

// The area of the circle's part on the screen, summed in thin strips.
float CircleOnScreen(Vec2 centre, float radius, const Rect& screen) {
    constexpr int kStrips = 20000;
    // Strips run only where the circle and the screen overlap in x. A circle wholly beside the
    // screen, or one of radius zero, leaves no width and gives an area of 0.
    const double from = std::max(centre.x - radius, screen.xMin());
    const double to = std::min(centre.x + radius, screen.xMax());
    if (to <= from) return 0.0f;
    const double step = (to - from) / kStrips;
    // Summed in double, because adding 20000 thin strips in float would lose digits that the
    // comparison needs.
    double area = 0.0;
    for (int i = 0; i < kStrips; ++i) {
        // Each strip is measured at its middle, as a distance from the circle's centre.
        const double x = from + (i + 0.5) * step - centre.x;
        // Held at zero or above, as rounding at the rim could otherwise put a tiny negative number
        // under the root.
        const double half = std::sqrt(std::max(0.0, double(radius) * radius - x * x));
        const double top = std::min(centre.y + half, double(screen.yMax()));
        const double bottom = std::max(centre.y - half, double(screen.yMin()));
        // Where the circle passes wholly above or below the screen, the clipped top lies under the
        // clipped bottom and the strip adds nothing.
        area += std::max(0.0, top - bottom) * step;
    }
    return static_cast<float>(area);
}

// How many of the mesh's triangles hold the point strictly inside.
int Layers(const UIMesh& mesh, Vec2 p) {
    int layers = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec2 a = mesh.vertices[mesh.indices[i]].position;
        const Vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        // The cross product's sign tells on which side of the line from u to v the point q lies.
        const auto side = [](Vec2 u, Vec2 v, Vec2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
        const float s0 = side(a, b, p);
        const float s1 = side(b, c, p);
        const float s2 = side(c, a, p);
        // Either winding is accepted, so a flipped triangle still counts. A point exactly on an
        // edge gives a zero and counts for neither neighbour, so sample points should keep off the
        // edges.
        if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0)) ++layers;
    }
    return layers;
}

class IrisGraphicTest : public ui_test::UiTest {
protected:
    IrisGraphicTest() {
        engine::GameObject& object = engine::CreateUIChild(canvas->gameObject(), "Iris");
        shape = &engine::RectTransform::Of(object);
        // 2400 is wider than the diagonal of a 1080 x 1920 screen, about 2202.9, so the iris
        // starts fully open. The frame run afterwards lets the canvas settle before a test reads
        // its size.
        shape->SetSizeDelta(Vec2(2400.0f));
        iris = &object.AddComponent<IrisGraphic>();
        app.RunFrames(1);
    }
    // Builds the mesh from the shape's present state on each call, so a test may resize the shape
    // and ask again without running a frame.
    UIMesh Mesh() const {
        UIMesh mesh;
        iris->PopulateMesh(mesh);
        return mesh;
    }
    // Checks, over a grid of points on and around the screen, that the mesh covers each exactly once
    // outside the circle and not at all inside it or off the screen, and that touches land where it
    // covers. `centre` and `radius` are the hole's, in the canvas's own space (at scale 1 here).
    void ExpectCoverage(Vec2 centre, float radius) const {
        const UIMesh mesh = Mesh();
        const Rect screen = canvas->rectTransform().rect();
        // A plain difference of positions turns canvas points into the iris's own. It holds only
        // while neither is scaled or rotated, which is why the test with a scaled parent does its
        // own sums.
        const Vec2 canvasToOwn = Vec2(canvas->transform().position()) - Vec2(iris->transform().position());
        // The band just around the circle belongs to the polygon's corners or to rounding.
        const float band = radius * kHoleExcess * 4.0f + 0.5f;
        int black = 0;
        int clear = 0;
        // The grid starts about 41 units outside the screen, so black spilling over an edge is
        // seen too. The uneven steps make it unlikely that a sample falls exactly on a triangle's
        // edge.
        for (float y = screen.yMin() - 41.3f; y < screen.yMax() + 41.3f; y += 23.71f) {
            for (float x = screen.xMin() - 41.7f; x < screen.xMax() + 41.7f; x += 19.13f) {
                const Vec2 onCanvas(x, y);
                const Vec2 local = onCanvas + canvasToOwn;
                const float distance = glm::length(onCanvas - centre);
                // The polygon's corners stand out from the circle by about 1.5 times radius *
                // kHoleExcess, so a band of 4 times that, plus half a unit, keeps clear of them.
                if (std::abs(distance - radius) < band) continue;
                const int expected = screen.Contains(onCanvas) && distance > radius ? 1 : 0;
                // A count of 0 where 1 is expected is a gap, and 2 is an overlap.
                ASSERT_EQ(Layers(mesh, local), expected) << "at " << x << ", " << y;
                ASSERT_EQ(iris->IsRaycastLocationValid(local, shape->rect()), expected == 1)
                    << "at " << x << ", " << y;
                // Points off the screen are checked as well but not tallied, since they say
                // nothing about either side of the hole.
                if (screen.Contains(onCanvas)) (expected ? black : clear) += 1;
            }
        }
        // The grid did look at both sides.
        EXPECT_EQ(clear > 0, radius > 0.0f);
        // An iris without triangles must leave no black sample, and one with triangles must be met
        // by at least one.
        EXPECT_EQ(black > 0, mesh.triangleCount() > 0);
    }

    engine::RectTransform* shape = nullptr;
    IrisGraphic* iris = nullptr;
};

struct WidthCase {
    const char* label;
    float width;
    Vec2 offset;  // of the hole's centre from the screen's
};

// Lets GoogleTest print a case by its label instead of as raw bytes.
void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.label; }

class IrisWidth : public IrisGraphicTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(IrisWidth, CoversTheScreenLessTheCircleOnceEverywhere) {
    const WidthCase& c = GetParam();
    shape->SetAnchoredPosition(c.offset);
    shape->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, c.width);
    const Rect screen = canvas->rectTransform().rect();
    const float radius = c.width * 0.5f;
    // The offset moves the shape from the middle of the screen, so the hole's centre moves by the
    // same amount.
    const Vec2 centre = screen.center() + c.offset;
    // For the closed case this is the whole screen, 1080 * 1920 = 2073600.
    const float expected = screen.width * screen.height - CircleOnScreen(centre, radius, screen);
    const UIMesh mesh = Mesh();
    // Beyond the circle itself the hole adds its polygon's corners, and the sum runs in floats.
    const float corners = kPi * radius * radius * kHoleExcess;
    EXPECT_NEAR(mesh.Area(), expected, corners + screen.width * screen.height * 1e-5f);
    // The hole's polygon lies around the circle, so the black may be a little less than expected
    // but not more. The one unit covers rounding.
    EXPECT_LE(mesh.Area(), expected + 1.0f) << "black never shows inside the circle";
    ExpectCoverage(centre, radius);
    for (const engine::UIVertex& vertex : mesh.vertices) {
        EXPECT_EQ(vertex.color, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, IrisWidth,
    ::testing::Values(WidthCase{"Closed", 0.0f, Vec2(0.0f)},
                      WidthCase{"HalfTheDiagonal", 1101.0f, Vec2(0.0f)},
                      WidthCase{"HalfTheScreenWidthOffCentre", 540.0f, Vec2(-180.0f, 520.0f)},
                      WidthCase{"AsWideAsTheScreen", 1080.0f, Vec2(0.0f)},
                      WidthCase{"TheDiagonal", 2203.0f, Vec2(0.0f)},
                      WidthCase{"BeyondTheDiagonal", 2400.0f, Vec2(0.0f)}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.label); });

TEST_F(IrisGraphicTest, ClosedIsOneQuadAndOpenDrawsNothing) {
    shape->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 0.0f);
    EXPECT_EQ(Mesh().triangleCount(), 2u);
    // Half of 2203 is 1101.5, just beyond the 1101.45 from the screen's centre to a corner, so no
    // black is left to draw.
    shape->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 2203.0f);
    EXPECT_EQ(Mesh().triangleCount(), 0u) << "a hole as wide as the diagonal clears the corners";
}

TEST_F(IrisGraphicTest, AHoleReachingOffTheScreenStaysOnTheScreenAndTheHeightPlaysNoPart) {
    // The centre is 40 units from the right edge and 60 from the bottom one, so a hole of radius
    // 300 runs over both. The height of 40 would give another radius if it counted.
    shape->SetAnchoredPosition(Vec2(500.0f, -900.0f));
    shape->SetSizeDelta(Vec2(600.0f, 40.0f));
    const Rect screen = canvas->rectTransform().rect();
    const Rect edges = Rect::MinMax(screen.xMin() - 0.01f, screen.yMin() - 0.01f, screen.xMax() + 0.01f,
                                    screen.yMax() + 0.01f);
    const UIMesh mesh = Mesh();
    for (const engine::UIVertex& vertex : mesh.vertices) {
        // Vertices are relative to the iris's own position, so the offset is added back to compare
        // them with the canvas's edges.
        EXPECT_TRUE(edges.Contains(vertex.position + Vec2(500.0f, -900.0f)));
    }
    ExpectCoverage(screen.center() + Vec2(500.0f, -900.0f), 300.0f);
}

TEST_F(IrisGraphicTest, TheHoleIsCentredOnTheRectangleNotOnItsPivot) {
    shape->SetPivot(Vec2(0.0f));
    shape->SetAnchoredPosition(Vec2(-400.0f, -600.0f));
    shape->SetSizeDelta(Vec2(300.0f, 50.0f));
    // With the pivot in the lower left corner the rectangle starts at (-400, -600). Half of its
    // size of 300 x 50 added to that gives the centre (-250, -575), and half the width gives the
    // radius.
    ExpectCoverage(Vec2(-250.0f, -575.0f), 150.0f);
}

TEST_F(IrisGraphicTest, UnderAScaledAndMovedParentTheBlackStillCoversExactlyTheScreen) {
    engine::GameObject& holder = engine::CreateUIChild(canvas->gameObject(), "Holder");
    engine::RectTransform::Of(holder).SetAnchoredPosition(Vec2(-300.0f, 200.0f));
    holder.transform().SetLocalScale(engine::Vec3(0.5f, 0.5f, 1.0f));
    // The local values are kept rather than the world placement, so the iris takes on the holder's
    // offset and half scale.
    iris->transform().SetParent(&holder.transform(), false);
    shape->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 800.0f);
    app.RunFrames(1);
    const UIMesh mesh = Mesh();
    // The bounds start far outside any real point, so the first vertex replaces them.
    Vec2 low(1e9f);
    Vec2 high(-1e9f);
    float worldArea = 0.0f;
    const engine::Mat4& toWorld = iris->transform().localToWorldMatrix();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec2 p[3];
        for (int k = 0; k < 3; ++k) {
            // Bounds and area are taken in world space, which here is measured in pixels, so the
            // holder's scale has to cancel out in the mesh for the sums to fit.
            p[k] = Vec2(toWorld * engine::Vec4(mesh.vertices[mesh.indices[i + k]].position, 0.0f, 1.0f));
            low = glm::min(low, p[k]);
            high = glm::max(high, p[k]);
        }
        const Vec2 ab = p[1] - p[0];
        const Vec2 ac = p[2] - p[0];
        worldArea += 0.5f * std::abs(ab.x * ac.y - ab.y * ac.x);
    }
    // The screen is 1080 x 1920 pixels; the hole, 800 units wide at half scale, is 400 pixels wide.
    EXPECT_NEAR(low.x, 0.0f, 0.05f);
    EXPECT_NEAR(low.y, 0.0f, 0.05f);
    EXPECT_NEAR(high.x, 1080.0f, 0.05f);
    EXPECT_NEAR(high.y, 1920.0f, 0.05f);
    const float circle = kPi * 200.0f * 200.0f;
    // The first part of the tolerance is the polygon's excess over the circle with five percent to
    // spare, the second is for float rounding.
    EXPECT_NEAR(worldArea, 1080.0f * 1920.0f - circle, circle * kHoleExcess * 1.05f + 25.0f);
    const engine::Vec3 centre = iris->transform().position();
    Vec2 local;
    // The hole's radius is 200 pixels here: a point 190 to the side is inside and lets the touch
    // through, while one 210 above is on the black and takes it.
    ASSERT_TRUE(shape->ScreenPointToLocalPoint(Vec2(centre) + Vec2(190.0f, 0.0f), local));
    EXPECT_FALSE(iris->IsRaycastLocationValid(local, shape->rect()));
    ASSERT_TRUE(shape->ScreenPointToLocalPoint(Vec2(centre) + Vec2(0.0f, 210.0f), local));
    EXPECT_TRUE(iris->IsRaycastLocationValid(local, shape->rect()));
}

TEST_F(IrisGraphicTest, AResizedScreenMovesTheVersionOnAndIsCoveredAtItsNewSize) {
    // The version must stay still over idle frames and move on a resize, although the shape itself
    // is not touched in either case.
    const uint32_t before = iris->version();
    app.RunFrames(2);
    EXPECT_EQ(iris->version(), before) << "nothing changed";
    engine::Screen::SetSize(1920, 1080);
    app.RunFrames(1);
    EXPECT_NE(iris->version(), before);
    // Read after the frame that follows the resize, when the canvas has its new size. Closing the
    // iris then makes the mesh's area equal to the whole screen.
    const Rect screen = canvas->rectTransform().rect();
    EXPECT_EQ(iris->CoveredRect().size(), screen.size());
    shape->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 0.0f);
    EXPECT_NEAR(Mesh().Area(), screen.width * screen.height, 1.0f);
}

struct TouchCase {
    const char* label;
    float width;
    Vec2 button;  // the button's centre, from the screen's
    bool clicked;
};

void PrintTo(const TouchCase& c, std::ostream* out) { *out << c.label; }

class IrisTouch : public IrisGraphicTest, public ::testing::WithParamInterface<TouchCase> {};

// A button behind the iris, pressed through the real input queue and event system.
TEST_P(IrisTouch, TakesThePressOnlyWhereItIsBlack) {
    const TouchCase& c = GetParam();
    // Box is given a corner, so half of the button's 100 units is taken off a centre measured from
    // the middle of the screen, (540, 960).
    engine::Image& box = Box(canvas->gameObject(), "Behind", 540.0f + c.button.x - 50.0f,
                             960.0f + c.button.y - 50.0f, 100.0f, 100.0f);
    // As first sibling the button lies beneath the iris, which therefore gets the first say on the
    // touch.
    box.gameObject().SetSiblingIndex(0);
    auto& button = box.gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    shape->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, c.width);
    TapAt(Vec2(540.0f, 960.0f) + c.button);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
}

// The two cases at width 600 have a radius of 300: the button about 180 from the centre is
// reached, the one 500 away is not. The corner case is 1020 away, inside a radius of 1200.
INSTANTIATE_TEST_SUITE_P(
    Presses, IrisTouch,
    ::testing::Values(TouchCase{"ClosedHoldsItBack", 0.0f, Vec2(0.0f), false},
                      TouchCase{"ThroughTheHole", 600.0f, Vec2(100.0f, -150.0f), true},
                      TouchCase{"BesideTheHole", 600.0f, Vec2(0.0f, 500.0f), false},
                      TouchCase{"InTheCornerOfAnOpenIris", 2400.0f, Vec2(480.0f, 900.0f), true}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.label); });

class MenuIrisTest : public ui_test::BootedMenuTest {};

TEST_F(MenuIrisTest, TheLoadingPanelsIrisStartsOpenAndClosesToABlackScreen) {
    // Checked throws on a missing reference, so a menu built without its transition fails here and
    // not further on.
    LooneyToonsScript& transition = Menu().loadingPanel.Checked().looneyToons.Checked();
    auto* graphic = transition.gameObject().GetComponent<IrisGraphic>();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->color(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    UIMesh mesh;
    graphic->PopulateMesh(mesh);
    EXPECT_EQ(mesh.triangleCount(), 0u) << "open as built";
    const Rect screen = graphic->rectTransform().rootCanvas()->rectTransform().rect();
    // Resizing the transition's own rectangle must change what the graphic draws, which shows that
    // the two share one shape.
    transition.looneyToonsTransition->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 0.0f);
    graphic->PopulateMesh(mesh);
    EXPECT_NEAR(mesh.Area(), screen.width * screen.height, 1.0f);
}

}  // namespace
