/*
 * Checks the meshes that images build and the limits on their fill settings. The parameterised
 * cases call the fill geometry directly on a fixed rectangle, then test area, winding and two
 * sample points. The later tests go through an image on a canvas: they change its settings, call
 * PopulateMesh and measure the result for filled, sliced and aspect-preserving images.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/errors.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "engine/ui/ui_mesh.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::UITest;

// True if a triangle of the mesh contains the point. The point is inside when it lies on the same
// side of the three edges. Both signs are accepted, so winding does not matter, and a point
// exactly on an edge counts as covered. Sample points should therefore keep clear of the fill's
// border.
bool Covers(const UIMesh& mesh, Vec2 p) {
    // Writing i + 2 < size rather than i < size - 2 keeps an empty mesh from wrapping the unsigned
    // size round to a huge value.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec2 a = mesh.vertices[mesh.indices[i]].position;
        const Vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        // The cross product of the edge and the vector to the point: positive to the left of u->v,
        // negative to the right, zero on its line.
        auto side = [p](Vec2 u, Vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
        const float d1 = side(a, b);
        const float d2 = side(b, c);
        const float d3 = side(c, a);
        if ((d1 <= 0 && d2 <= 0 && d3 <= 0) || (d1 >= 0 && d2 >= 0 && d3 >= 0)) return true;
    }
    return false;
}

bool AllClockwise(const UIMesh& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec2 a = mesh.vertices[mesh.indices[i]].position;
        const Vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        // With y up, a positive cross product means anticlockwise. The small tolerance lets
        // triangles with no area through despite rounding.
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 1e-4f) return false;
    }
    return true;
}

// A 200 x 100 rectangle around its centre; points are given in quarters of its half-size, so the
// same cases hold for any proportions (radial fills sweep evenly over the stretched square).
const Rect kRect{-100, -50, 200, 100};
// Turns fractions of the half-size into a point: At(-0.6f, 0.9f) is (-60, 45).
Vec2 At(float qx, float qy) { return Vec2(qx * 100.0f, qy * 50.0f); }

// The area is given apart from the amount because a radial fill sweeps an angle, and equal angles
// do not cut equal areas from a square.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float areaFraction;
    Vec2 inside;
    Vec2 outside;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, CoversTheRightPartOfTheRectangle) {
    const FillCase& c = GetParam();
    UIMesh mesh;
    image_geometry::Filled(mesh, kRect, Rect{0, 0, 1, 1}, c.method, c.origin, c.amount, c.clockwise,
                           Color::white());
    // Area alone would pass a fill of the right size in the wrong place; the two sample points pin
    // down its position and direction.
    EXPECT_NEAR(mesh.Area() / (200.0f * 100.0f), c.areaFraction, 1e-4f);
    EXPECT_TRUE(Covers(mesh, c.inside));
    EXPECT_FALSE(Covers(mesh, c.outside));
    // Fills that sweep anticlockwise must still produce clockwise triangles.
    EXPECT_TRUE(AllClockwise(mesh));
}

// The points lie close to either side of the fill's edge. HorizontalFromLeft fills x from -100 to
// -50, between its samples at -60 and -40. For RadialTwelfth, on a square of half-size 1, the
// triangle has area 1 * tan 30 / 2 = 0.2887, which over the square's 4 gives 0.0722.
INSTANTIATE_TEST_SUITE_P(
    Table, FillTest,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, At(-0.6f, 0.9f),
                 At(-0.4f, 0)},
        FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, At(0.6f, -0.9f),
                 At(0.4f, 0)},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, true, 0.3f, 0.3f, At(0.9f, 0.5f), At(0, 0.3f)},
        // From the top, clockwise: an eighth reaches the upper-right corner, a quarter the right side.
        FillCase{"RadialEighth", FillMethod::Radial360, 2, true, 0.125f, 0.125f, At(0.2f, 0.8f),
                 At(0.8f, 0.2f)},
        FillCase{"RadialQuarter", FillMethod::Radial360, 2, true, 0.25f, 0.25f, At(0.8f, 0.2f),
                 At(-0.2f, 0.8f)},
        FillCase{"RadialQuarterAnticlockwise", FillMethod::Radial360, 2, false, 0.25f, 0.25f, At(-0.8f, 0.2f),
                 At(0.2f, 0.8f)},
        FillCase{"RadialHalfFromBottom", FillMethod::Radial360, 0, true, 0.5f, 0.5f, At(-0.5f, 0.5f),
                 At(0.5f, 0)},
        FillCase{"RadialThreeQuartersFromLeft", FillMethod::Radial360, 3, true, 0.75f, 0.75f, At(0.5f, -0.5f),
                 At(-0.5f, -0.5f)},
        // Thirty degrees counter-clockwise from the right: up to tan 30 of the right side's half.
        FillCase{"RadialTwelfth", FillMethod::Radial360, 1, false, 1.0f / 12.0f, 0.0721688f, At(0.95f, 0.5f),
                 At(0.95f, 0.65f)},
        FillCase{"RadialFull", FillMethod::Radial360, 0, true, 1.0f, 1.0f, At(-0.95f, -0.95f), At(1.1f, 0)}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

using ImageTest = UITest;

TEST_F(ImageTest, FillSettingsStayInTheirRanges) {
    Image& image = Box(MakeCanvas().gameObject(), "gauge", 0, 0, 100, 100);
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-2.0f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    // NaN fails ordinary comparisons, so it could slip through a clamp; it must end as 0.
    image.SetFillAmount(std::nanf(""));
    EXPECT_EQ(image.fillAmount(), 0.0f);

    image.SetFillOrigin(Origin360::Left);
    image.SetFillMethod(FillMethod::Horizontal);
    EXPECT_EQ(image.fillOrigin(), 0) << "a new method starts from its first origin";
    // The range depends on the current method: horizontal fills have origins 0 and 1, so 2 is
    // refused though a radial fill accepts it. Set the method before the origin.
    EXPECT_THROW(image.SetFillOrigin(2), ArgumentError);
    image.SetFillOrigin(OriginHorizontal::Right);
    EXPECT_EQ(image.fillOrigin(), 1);
}

TEST_F(ImageTest, AFilledImageBuildsItsFillInItsOwnRectangle) {
    Image& image = Box(MakeCanvas().gameObject(), "gauge", 0, 0, 300, 60);
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillAmount(0.5f);
    UIMesh mesh;
    image.PopulateMesh(mesh);
    EXPECT_NEAR(mesh.Area(), 150.0f * 60.0f, 1e-2f);
    // Half of 300 is 150, so x = 75 is filled and x = 225 is not.
    EXPECT_TRUE(Covers(mesh, Vec2(75, 30)));
    EXPECT_FALSE(Covers(mesh, Vec2(225, 30)));
    const uint32_t version = image.version();
    image.SetFillAmount(0.75f);
    EXPECT_NE(image.version(), version) << "a renderer learns that the mesh changed";
    image.SetFillAmount(0.0f);
    // The mesh still holds the earlier fill, so a count of zero also shows that PopulateMesh
    // replaces the old contents.
    image.PopulateMesh(mesh);
    EXPECT_EQ(mesh.triangleCount(), 0u);
}

TEST_F(ImageTest, ASlicedImageKeepsItsCornersAndStretchesTheRest) {
    Image& image = Box(MakeCanvas().gameObject(), "panel", 0, 0, 400, 200);
    image.SetSprite(BuiltinSprites::Get("panel"));  // 64 x 64 with borders of 24
    image.SetType(ImageType::Sliced);
    UIMesh mesh;
    image.PopulateMesh(mesh);
    // Three by three slices of two triangles each.
    EXPECT_EQ(mesh.triangleCount(), 18u);
    EXPECT_NEAR(mesh.Area(), 400.0f * 200.0f, 1e-1f);
    const UIVertex& corner = mesh.vertices[2];  // upper right of the lower-left slice
    // The border stays 24 units wide at any image size, while its uv is 24 of the sprite's 64
    // pixels.
    EXPECT_EQ(corner.position, Vec2(24, 24));
    EXPECT_NEAR(corner.uv.x, 24.0f / 64.0f, 1e-6f);

    image.SetFillCenter(false);
    image.PopulateMesh(mesh);
    // Leaving out the middle slice removes two triangles and an area of (400 - 48) x (200 - 48) =
    // 352 x 152.
    EXPECT_EQ(mesh.triangleCount(), 16u);
    EXPECT_NEAR(mesh.Area(), 400.0f * 200.0f - 352.0f * 152.0f, 1e-1f);

    image.SetFillCenter(true);
    // The left and right borders together want 48 units, and there are 24.
    RectTransform::Of(image.gameObject()).SetSizeDelta(Vec2(24, 200));  // narrower than both borders
    image.PopulateMesh(mesh);
    EXPECT_NEAR(mesh.Area(), 24.0f * 200.0f, 1e-1f) << "the corners shrink to fit";
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Image& image = Box(MakeCanvas().gameObject(), "note", 0, 0, 200, 200);
    RectTransform::Of(image.gameObject()).SetPivot(Vec2(0.5f));
    image.SetSprite(BuiltinSprites::Get("note"));  // 160 x 96
    image.SetPreserveAspect(true);
    UIMesh mesh;
    image.PopulateMesh(mesh);
    // The scale is the smaller of 200/160 = 1.25 and 200/96 = 2.08, so the sprite is drawn 200 x
    // 120. With the pivot in the middle its lower-left corner is at (-100, -60).
    EXPECT_NEAR(mesh.Area(), 200.0f * 120.0f, 1e-2f);
    EXPECT_EQ(mesh.vertices[0].position, Vec2(-100, -60));

    image.SetNativeSize();
    EXPECT_EQ(RectTransform::Of(image.gameObject()).rect().size(), Vec2(160, 96));
}

}  // namespace
}  // namespace engine
