// A draw-only mesh gives its arrays up: what the CPU still asks of it stays, and every read of the
// arrays is a clear error, never an empty or dangling array.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/errors.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

// Two sub-meshes: a quad and a triangle lifted above it, with every attribute.
Mesh TwoParts() {
    // Vertices 0 to 3 are the quad on y = 0, and 4 to 6 are the triangle, which reaches y = 3.
    Mesh mesh;
    mesh.positions = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {0, 2, 0}, {0, 3, 1}, {1, 3, 0}};
    mesh.normals.assign(7, Vec3(0, 1, 0));
    mesh.uvs.assign(7, Vec2(0.5f));
    mesh.colors.assign(7, Color(0.2f, 0.4f, 0.6f, 1.0f));
    // Six indices draw the quad and three the triangle, so the ranges {0, 6} and {6, 3} cover all
    // nine without a gap or overlap.
    mesh.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6};
    mesh.subMeshes = {{0, 6}, {6, 3}};
    // ReleaseArrays refuses a mesh without this flag, so the tests that release one depend on it.
    mesh.drawOnly = true;
    return mesh;
}

TEST(MeshOwnership, AReleasedMeshKeepsItsCountsBoundsAndSubMeshes) {
    const Mesh kept = TwoParts();
    const auto mesh = std::make_shared<const Mesh>(TwoParts());
    mesh->ReleaseArrays();
    ASSERT_TRUE(mesh->released());
    EXPECT_EQ(mesh->vertexCount(), kept.vertexCount());
    EXPECT_EQ(mesh->indexCount(), kept.indexCount());
    EXPECT_EQ(mesh->triangleCount(), 3u);
    // Nobody asked this mesh for its bounds before the release, so they have to come from what the
    // release kept.
    EXPECT_EQ(mesh->CalculateBounds().min, kept.CalculateBounds().min);
    EXPECT_EQ(mesh->CalculateBounds().max, kept.CalculateBounds().max);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->subMesh(1).indexStart, 6u);
    EXPECT_EQ(mesh->subMesh(1).indexCount, 3u);
    // With two sub-meshes, index 2 is the first one out of range.
    EXPECT_THROW(mesh->subMesh(2), IndexError);

    mesh->ReleaseArrays();
    EXPECT_EQ(mesh->vertexCount(), kept.vertexCount()) << "releasing twice changes nothing";
}

TEST(MeshOwnership, AReleasedMeshWithOneSubMeshStillSpansAllItsIndices) {
    Mesh whole = TwoParts();
    // With an empty list, sub-mesh 0 stands for the whole index array. Its count of 9 must
    // therefore outlive the array itself.
    whole.subMeshes.clear();
    whole.ReleaseArrays();
    EXPECT_EQ(whole.subMesh(0).indexStart, 0u);
    EXPECT_EQ(whole.subMesh(0).indexCount, 9u);
}

// One way of reading a mesh's arrays; the name becomes the suffix of the test's name.
struct ReadCase {
    const char* name;
    std::function<void(const Mesh&)> read;
};

class ReadingReleasedArrays : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingReleasedArrays, Throws) {
    const auto mesh = std::make_shared<const Mesh>(TwoParts());
    // The same read must succeed first, or a case that throws on any mesh would pass the check
    // after the release.
    ASSERT_NO_THROW(GetParam().read(*mesh)) << "readable until released";
    mesh->ReleaseArrays();
    EXPECT_THROW(GetParam().read(*mesh), InvalidOperationError);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayIn, ReadingReleasedArrays,
    testing::Values(ReadCase{"Element", [](const Mesh& m) { (void)m.positions[0]; }},
                    ReadCase{"Size", [](const Mesh& m) { (void)m.normals.size(); }},
                    ReadCase{"Empty", [](const Mesh& m) { (void)m.uvs.empty(); }},
                    ReadCase{"Iteration", [](const Mesh& m) {
                                 for (const Color& c : m.colors) (void)c;
                             }},
                    ReadCase{"Data", [](const Mesh& m) { (void)m.indices.data(); }},
                    ReadCase{"AsVector", [](const Mesh& m) { const std::vector<Vec3> copy = m.positions; }},
                    ReadCase{"AsSpan", [](const Mesh& m) { (void)std::span<const uint32_t>(m.indices).size(); }},
                    ReadCase{"CopyOfTheMesh", [](const Mesh& m) { const Mesh copy = m; }},
                    ReadCase{"CombinedWithAnother",
                             [](const Mesh& m) {
                                 // The aliasing constructor with an empty owner gives a pointer to
                                 // m that owns nothing and will not delete it. The test's own
                                 // shared_ptr keeps the mesh alive during the call.
                                 const std::shared_ptr<const Mesh> parts[] = {
                                     std::shared_ptr<const Mesh>(std::shared_ptr<const Mesh>{}, &m)};
                                 CombineAsSubMeshes(parts);
                             }}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(MeshOwnership, OnlyADrawOnlyMeshGivesItsArraysUp) {
    Mesh shared = TwoParts();
    shared.drawOnly = false;
    // The refusal must come before anything is dropped: the flag stays false and all seven
    // positions remain.
    EXPECT_THROW(shared.ReleaseArrays(), InvalidOperationError);
    EXPECT_FALSE(shared.released());
    EXPECT_EQ(shared.positions.size(), 7u) << "left whole";
}

TEST(MeshOwnership, WritingToAReleasedMeshThrowsAndClearingBuildsItAnew) {
    Mesh mesh = TwoParts();
    mesh.ReleaseArrays();
    EXPECT_THROW(mesh.positions.push_back(Vec3(0)), InvalidOperationError);
    // The inner parentheses keep the macro from splitting its arguments at the commas of the
    // braced list.
    EXPECT_THROW((mesh.indices = {0, 1, 2}), InvalidOperationError);
    mesh.Clear();
    EXPECT_FALSE(mesh.released());
    EXPECT_EQ(mesh.vertexCount(), 0u);
    // The bounds kept by the release had a max of (1, 3, 1). Zero here shows that Clear dropped
    // them along with the counts.
    EXPECT_EQ(mesh.CalculateBounds().max, Vec3(0.0f));
    mesh.positions.push_back(Vec3(4, 5, 6));
    EXPECT_EQ(mesh.CalculateBounds().max, Vec3(4, 5, 6));
}

TEST(MeshOwnership, RestoredArraysAreReadableAndTheMeshCanBeReleasedAgain) {
    const Mesh kept = TwoParts();
    const auto mesh = std::make_shared<const Mesh>(TwoParts());
    mesh->ReleaseArrays();
    // kept is const, so its arrays cannot be moved from and still serve for the comparisons below.
    mesh->RestoreArrays(kept.positions, kept.normals, kept.uvs, kept.colors, kept.indices);
    ASSERT_FALSE(mesh->released());
    EXPECT_TRUE(mesh->positions == kept.positions);
    EXPECT_TRUE(mesh->indices == kept.indices);
    // Restoring leaves the flag set, which the second release needs.
    EXPECT_TRUE(mesh->drawOnly);
    mesh->ReleaseArrays();
    EXPECT_TRUE(mesh->released());
}

}  // namespace
}  // namespace engine
