// Ear clipping of simple polygons, and the tester that fills a designer's outline with a flat mesh.
#include "game/utility/triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "utility_test_support.h"

namespace {

using engine::Vec2;
using Vorn::Utility::Triangulator::Triangulate;

// Twice the signed area of the triangle: positive when a, b, c run counter-clockwise, negative
// when clockwise, zero when they lie on a line. For (0,0), (1,0), (0,1) it is 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Area of an outline in either direction, found without triangles so that it can check them
// independently.
float Area(const std::vector<Vec2>& p) {
    float area = 0.0f;
    // Shoelace sum: j trails i and starts at the last corner, which closes the outline. A 2 by 2
    // square sums to 8, halved to 4.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) area += p[j].x * p[i].y - p[i].x * p[j].y;
    return std::abs(area) * 0.5f;
}

struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
};

class TriangulateTest : public ::testing::TestWithParam<PolygonCase> {};

// n corners give n - 2 clockwise triangles over valid corners that cover exactly the polygon's area.
TEST_P(TriangulateTest, CoversThePolygonWithClockwiseTriangles) {
    // The outline is tried in both directions, as the triangles must come out clockwise whichever
    // way it was drawn.
    for (bool reversed : {false, true}) {
        std::vector<Vec2> points = GetParam().points;
        if (reversed) std::reverse(points.begin(), points.end());
        SCOPED_TRACE(reversed ? "reversed" : "as given");
        const std::vector<int32_t> triangles = Triangulate(points);
        // An L of 6 corners needs 4 triangles, so 12 indices.
        ASSERT_EQ(triangles.size(), (points.size() - 2) * 3);
        float covered = 0.0f;
        std::set<int32_t> used;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            // at() throws on an index out of range, and a negative one becomes huge when cast to
            // size_t, so it is caught too.
            const Vec2 a = points.at(size_t(triangles[t]));
            const Vec2 b = points.at(size_t(triangles[t + 1]));
            const Vec2 c = points.at(size_t(triangles[t + 2]));
            // Strictly below zero, so a triangle without area fails as well.
            EXPECT_LT(Cross(a, b, c), 0.0f) << "clockwise, as meshes face the camera";
            covered += std::abs(Cross(a, b, c)) * 0.5f;
            used.insert({triangles[t], triangles[t + 1], triangles[t + 2]});
        }
        EXPECT_NEAR(covered, Area(points), 1e-4f) << "no overlap, no gap";
        // This matters for the collinear case, where (1, 0) lies on a straight edge and could be
        // dropped without changing the area.
        EXPECT_EQ(used.size(), points.size()) << "every corner is used";
    }
}

// The L and the star have inward corners, where cutting off an ear blindly would reach outside the
// polygon.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriangulateTest,
    ::testing::Values(PolygonCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}},
                      PolygonCase{"Square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
                      PolygonCase{"ConcaveL", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
                      PolygonCase{"Star",
                                  {{0, 3},
                                   {1, 1},
                                   {3, 1},
                                   {1.5f, -0.5f},
                                   {2, -3},
                                   {0, -1.5f},
                                   {-2, -3},
                                   {-1.5f, -0.5f},
                                   {-3, 1},
                                   {-1, 1}}},
                      PolygonCase{"CollinearCorner", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}}),
    [](const ::testing::TestParamInfo<PolygonCase>& info) { return std::string(info.param.name); });

TEST(TriangulateEdgeTest, ThreeCornersGiveOneTriangleOverAllThree) {
    const std::vector<int32_t> triangles = Triangulate({{0, 0}, {0, 1}, {1, 0}});
    ASSERT_EQ(triangles.size(), 3u);
    // Compared as a set, because which corner comes first is left open.
    EXPECT_EQ(std::set<int32_t>(triangles.begin(), triangles.end()), (std::set<int32_t>{0, 1, 2}));
}

TEST(TriangulateEdgeTest, TooFewOrFlatCornersGiveNothing) {
    EXPECT_TRUE(Triangulate({}).empty());
    EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
    // Four corners in a line pass the count check, but each triangle over them has no area.
    EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
}

TEST(TriangulateEdgeTest, ASelfCrossingOutlineEndsWithoutHanging) {
    // The two halves of this outline wind in opposite directions and their signed areas cancel to
    // zero, so no direction fits the whole.
    const std::vector<int32_t> triangles = Triangulate({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    // Four corners allow at most two triangles. How many come out is left open, as long as the
    // search ends and the triangles are whole.
    EXPECT_LE(triangles.size(), 6u);
    EXPECT_EQ(triangles.size() % 3, 0u);
}

using PolygonTesterTest = utility_test::AppTest;

TEST_F(PolygonTesterTest, FillsTheHandlersOutlineWithAFlatMeshInItsMaterial) {
    using namespace Vorn::Utility::Triangulator;
    auto& handler = MakeObject("Outline").AddComponent<PointGizmoHandler>();
    handler.vertices = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    auto paint = std::make_shared<engine::Material>("Fill", engine::Color(0.9f, 0.4f, 0.2f, 1.0f));
    handler.SetMaterial(paint);
    EXPECT_EQ(handler.GetMaterial(), paint);
    engine::GameObject& owner = MakeObject("Shape");
    auto& tester = owner.AddComponent<PolygonTester>();
    tester.handler = &handler;
    tester.DoTriangulate();

    auto* renderer = owner.GetComponent<engine::MeshRenderer>();
    // The owner was given no renderer, so DoTriangulate has to add one.
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->mesh);
    EXPECT_EQ(renderer->mesh->vertexCount(), 4u);
    EXPECT_EQ(renderer->mesh->triangleCount(), 2u);
    for (const engine::Vec3& p : renderer->mesh->positions) EXPECT_EQ(p.z, 0.0f);
    // Mesh vertices keep the order of the outline, which lets the triangle indices apply to them
    // directly.
    EXPECT_EQ(renderer->mesh->positions[2], engine::Vec3(4, 3, 0));
    // Comparing shared pointers shows that the renderer uses the handler's material itself and not
    // a copy.
    EXPECT_EQ(renderer->material(0), paint);
    EXPECT_EQ(tester.vertices2D.size(), 4u);

    // Run again after an edit: the same renderer, the new shape.
    handler.vertices.push_back({2, 5});
    tester.DoTriangulate();
    // The second run must find the renderer it added before; adding another would leave two on the
    // object.
    EXPECT_EQ(owner.GetComponents<engine::MeshRenderer>().size(), 1u);
    // Read through the pointer from the first run: five corners now give 5 - 2 = 3 triangles.
    EXPECT_EQ(renderer->mesh->triangleCount(), 3u);
}

TEST_F(PolygonTesterTest, WithoutAHandlerItIsANullReferenceError) {
    auto& tester = MakeObject().AddComponent<Vorn::Utility::Triangulator::PolygonTester>();
    // The handler is left unset here, and the error has to come as an exception the caller can
    // catch.
    EXPECT_THROW(tester.DoTriangulate(), engine::NullReferenceError);
}

}  // namespace
