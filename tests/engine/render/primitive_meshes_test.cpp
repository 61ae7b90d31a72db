/*
 * Checks the generated box, cylinder, sphere and capsule meshes. One parameterised test builds
 * each mesh and walks its vertices and triangles, testing the geometry against the size expected
 * for that case. The cache tests then check that equal arguments return the same mesh object, and
 * that arguments which describe no solid are refused with an error.
 */
#include "engine/render/primitive_meshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/errors.h"

namespace engine {
namespace {

struct MeshCase {
    const char* name;
    std::function<std::shared_ptr<const Mesh>()> make;
    Vec3 extent;  // half size of the bounds
};

class PrimitiveMeshes : public testing::TestWithParam<MeshCase> {};

// What the renderer and colliders rely on: complete vertex data, unit normals, indices in range,
// triangles wound clockwise seen from the side their normals face, and the bounds asked for.
TEST_P(PrimitiveMeshes, AreCompleteClosedToTheOutsideAndOfTheSizeAsked) {
    const std::shared_ptr<const Mesh> mesh = GetParam().make();
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->vertexCount());
    ASSERT_EQ(mesh->uvs.size(), mesh->vertexCount());
    // Starting from the opposite extremes lets the first vertex set both corners.
    Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < mesh->vertexCount(); ++i) {
        ASSERT_NEAR(glm::length(mesh->normals[i]), 1.0f, 1e-4f);
        low = glm::min(low, mesh->positions[i]);
        high = glm::max(high, mesh->positions[i]);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Testing both sides against the same half size also shows that the mesh is centred on the
        // origin.
        EXPECT_NEAR(low[axis], -GetParam().extent[axis], 1e-4f);
        EXPECT_NEAR(high[axis], GetParam().extent[axis], 1e-4f);
    }
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        ASSERT_LT(std::max({a, b, c}), mesh->vertexCount());
        // The cross product of two edges points to the side the winding faces. Swapping two
        // indices would flip it, and a triangle without area gives zero, so both fail the strict
        // check below.
        const Vec3 face =
            glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[c] - mesh->positions[a]);
        ASSERT_GT(glm::dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]), 0.0f)
            << "triangle " << t / 3;
        // Closed solids centred on the origin: every front faces away from the centre.
        const Vec3 centre = (mesh->positions[a] + mesh->positions[b] + mesh->positions[c]) / 3.0f;
        // The small tolerance leaves room for rounding.
        ASSERT_GE(glm::dot(face, centre), -1e-5f) << "triangle " << t / 3;
    }
}

// Sizes are given in full and extents as halves: a cylinder of height 3 reaches 1.5 up and down. A
// capsule's height includes its caps. ShortCapsule asks for a height of 0.5 with radius 1, less
// than its two caps need, and comes out as a sphere with extent 1 on each axis.
INSTANTIATE_TEST_SUITE_P(
    Table, PrimitiveMeshes,
    testing::Values(MeshCase{"Box",
                             [] {
                                 return BoxMesh({2, 4, 6});
                             },
                             {1, 2, 3}},
                    MeshCase{"Cylinder", [] { return CylinderMesh(0.5f, 3, 12); }, {0.5f, 1.5f, 0.5f}},
                    MeshCase{"Sphere", [] { return SphereMesh(2, 6, 8); }, {2, 2, 2}},
                    MeshCase{"Capsule", [] { return CapsuleMesh(0.5f, 3, 3, 8); }, {0.5f, 1.5f, 0.5f}},
                    MeshCase{"ShortCapsule", [] { return CapsuleMesh(1, 0.5f, 2, 4); }, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMeshCache, TheSameArgumentsShareOneMesh) {
    // Comparing shared pointers compares addresses, so this needs the same object and not just
    // equal contents.
    EXPECT_EQ(BoxMesh({1, 2, 3}), BoxMesh({1, 2, 3}));
    EXPECT_NE(BoxMesh({1, 2, 3}), BoxMesh({1, 2, 4}));
    EXPECT_EQ(SphereMesh(1, 4, 6), SphereMesh(1, 4, 6));
    EXPECT_NE(CylinderMesh(1, 1, 6), CylinderMesh(1, 1, 7));
}

TEST(PrimitiveMeshCache, RefusesImpossibleArguments) {
    EXPECT_THROW(BoxMesh({1, -1, 1}), ArgumentError);
    // NaN fails any ordered comparison, so a test for negative sizes alone would not catch it.
    EXPECT_THROW(BoxMesh({std::numeric_limits<float>::quiet_NaN(), 1, 1}), ArgumentError);
    // Two sides enclose no volume.
    EXPECT_THROW(CylinderMesh(1, 1, 2), ArgumentError);
    EXPECT_THROW(SphereMesh(1, 1, 8), ArgumentError);
    EXPECT_THROW(SphereMesh(-1, 4, 8), ArgumentError);
    EXPECT_THROW(CapsuleMesh(1, 3, 0, 8), ArgumentError);
}

}  // namespace
}  // namespace engine
