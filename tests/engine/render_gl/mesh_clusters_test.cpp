// Large static meshes grouped into cells: every triangle kept exactly once and with its winding, each
// cell's bounds around its own vertices, small or broken sub-meshes left as they came; and drawn
// through the renderer, the cells in view give the picture of the whole mesh with fewer triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "engine/render/gl/gl_mesh_clusters.h"
#include "gl_scene_fixture.h"

namespace render_gl_test {
namespace {

using engine::ClusterRange;
using engine::MeshCluster;
using engine::SubMesh;
using engine::Vec3;

// A flat grid of cells × cells squares on the XZ plane, 2 triangles each, row after row, clockwise seen
// from above; `split` puts the first `split` rows into a sub-mesh of their own.
std::shared_ptr<engine::Mesh> Grid(int cells, float size, int split = 0) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float step = size / float(cells);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            mesh->positions.push_back({-size / 2 + step * float(x), 0.0f, -size / 2 + step * float(z)});
            mesh->normals.push_back({0, 1, 0});
        }
    }
    const auto at = [cells](int x, int z) { return static_cast<uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            for (uint32_t i : {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)}) {
                mesh->indices.push_back(i);
            }
        }
    }
    if (split > 0) {
        const auto first = static_cast<uint32_t>(split * cells * 6);
        mesh->subMeshes = {{0, first}, {first, static_cast<uint32_t>(mesh->indices.size()) - first}};
    }
    return mesh;
}

using Triangle = std::array<uint32_t, 3>;

// A triangle by its corners, turned so that its smallest index leads: the same triangle with the same
// winding reads the same wherever it starts.
Triangle Canonical(const uint32_t* t) {
    Triangle a{t[0], t[1], t[2]};
    while (a[0] != std::min({a[0], a[1], a[2]})) std::rotate(a.begin(), a.begin() + 1, a.end());
    return a;
}

std::map<Triangle, int> Count(const std::vector<uint32_t>& indices, size_t start, size_t count) {
    std::map<Triangle, int> out;
    for (size_t i = start; i + 3 <= start + count; i += 3) ++out[Canonical(indices.data() + i)];
    return out;
}

TEST(MeshClustersTest, CellsHoldEveryTriangleOnceWithItsWindingAndBoundsAroundTheirVertices) {
    auto mesh = Grid(64, 640.0f, 4);  // sub-mesh 0: 512 triangles (drawn whole), 1: 7680
    const std::vector<uint32_t> before = mesh->indices;
    std::vector<uint32_t> indices = before;
    std::vector<MeshCluster> clusters;
    std::vector<ClusterRange> ranges;
    engine::ClusterSubMeshes(mesh->positions, mesh->subMeshes, indices, clusters, ranges);

    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].count, 0u) << "a sub-mesh below the threshold is drawn whole";
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + mesh->subMeshes[1].indexStart, indices.begin()))
        << "and keeps its order";
    ASSERT_GT(ranges[1].count, 16u);
    EXPECT_LE(ranges[1].count, uint32_t(engine::kClusterCellsAcross * engine::kClusterCellsAcross));

    const SubMesh& sub = mesh->subMeshes[1];
    EXPECT_EQ(Count(indices, sub.indexStart, sub.indexCount), Count(before, sub.indexStart, sub.indexCount));
    uint32_t next = sub.indexStart;
    for (uint32_t c = ranges[1].first; c < ranges[1].first + ranges[1].count; ++c) {
        const MeshCluster& cluster = clusters[c];
        EXPECT_EQ(cluster.indexStart, next) << "cells follow each other without gaps";
        EXPECT_EQ(cluster.indexCount % 3, 0u);
        next += cluster.indexCount;
        const Vec3 size = cluster.bounds.max - cluster.bounds.min;
        EXPECT_LE(std::max(size.x, size.z), 640.0f / engine::kClusterCellsAcross + 10.0f + 1e-3f)
            << "a cell is about a sixteenth of the grid wide";
        for (uint32_t i = cluster.indexStart; i < cluster.indexStart + cluster.indexCount; ++i) {
            const Vec3& p = mesh->positions[indices[i]];
            ASSERT_TRUE(glm::all(glm::greaterThanEqual(p, cluster.bounds.min)) &&
                        glm::all(glm::lessThanEqual(p, cluster.bounds.max)));
        }
    }
    EXPECT_EQ(next, sub.indexStart + sub.indexCount);
}

TEST(MeshClustersTest, ACellKeepsItsTrianglesInTheirOwnOrder) {
    // Coplanar surfaces drawn over one another rely on the order they come in.
    auto mesh = Grid(64, 640.0f);
    const std::vector<uint32_t> before = mesh->indices;
    std::vector<uint32_t> indices = before;
    std::vector<MeshCluster> clusters;
    std::vector<ClusterRange> ranges;
    engine::ClusterSubMeshes(mesh->positions, {{SubMesh{0, uint32_t(before.size())}}}, indices, clusters, ranges);
    std::map<Triangle, size_t> place;
    for (size_t i = 0; i < before.size(); i += 3) place[Canonical(before.data() + i)] = i;
    for (const MeshCluster& cluster : clusters) {
        size_t last = 0;
        for (uint32_t i = cluster.indexStart; i < cluster.indexStart + cluster.indexCount; i += 3) {
            const size_t was = place.at(Canonical(indices.data() + i));
            EXPECT_GE(was, last);
            last = was;
        }
    }
}

TEST(MeshClustersTest, BrokenOrFlatSubMeshesAreLeftAsTheyCame) {
    struct Case {
        const char* label;
        void (*spoil)(engine::Mesh&);
    };
    const Case cases[] = {
        {"an index past the vertices", [](engine::Mesh& m) { m.indices[7] = uint32_t(m.positions.size()); }},
        {"every vertex in one point", [](engine::Mesh& m) { std::fill(m.positions.begin(), m.positions.end(), Vec3(3)); }},
        {"a range past the indices", [](engine::Mesh& m) { m.subMeshes = {{6, uint32_t(m.indices.size())}}; }},
    };
    for (const Case& c : cases) {
        auto mesh = Grid(64, 640.0f);
        c.spoil(*mesh);
        const std::vector<uint32_t> before = mesh->indices;
        const std::vector<SubMesh> subs = mesh->subMeshes.empty()
                                              ? std::vector<SubMesh>{{0, uint32_t(before.size())}}
                                              : mesh->subMeshes;
        std::vector<uint32_t> indices = before;
        std::vector<MeshCluster> clusters;
        std::vector<ClusterRange> ranges;
        engine::ClusterSubMeshes(mesh->positions, subs, indices, clusters, ranges);
        EXPECT_TRUE(clusters.empty()) << c.label;
        ASSERT_EQ(ranges.size(), 1u) << c.label;
        EXPECT_EQ(ranges[0].count, 0u) << c.label;
        EXPECT_EQ(indices, before) << c.label;
    }
}

TEST_F(GlSceneTest, ALargeMeshDrawnByItsCellsInViewLooksAsItDoesDrawnWhole) {
    // The same ground twice: once as one sub-mesh (clustered), once split into sub-meshes too small
    // to cluster, seen low from its edge so that most cells lie behind or beside the camera.
    MakeLighting({0.3f, -1.0f, 0.2f});
    auto whole = Grid(64, 640.0f);
    // Colours change from cell to cell, so that a cell drawn in the wrong place would show.
    whole->colors.resize(whole->positions.size());
    for (size_t i = 0; i < whole->positions.size(); ++i) {
        const Vec3& p = whole->positions[i];
        whole->colors[i] = engine::Color(0.5f + 0.5f * std::sin(p.x * 0.05f), 0.5f + 0.5f * std::cos(p.z * 0.07f), 0.4f, 1);
    }
    // Moved and turned, so that the cells' bounds must follow the object to be culled right.
    engine::MeshRenderer& ground = MakeRenderer(whole, MakeMaterial(engine::Color::white()), Vec3(150, -20, 40),
                                                engine::Quaternion::Euler(0, 70, 0));
    const engine::Transform& place = ground.transform();
    MakeCamera(place.TransformPoint({0, 4, -300}), place.TransformPoint({12, 0, -280}));
    DrawFrame();
    const std::vector<uint8_t> clustered = pixels_;
    const engine::FrameCounters seen = renderer().counters();
    EXPECT_GT(seen.clustersCulled, 0);
    EXPECT_LT(seen.triangles, int(whole->triangleCount()) * 3 / 4) << "the cells out of view are not drawn";

    auto parts = std::make_shared<engine::Mesh>(*whole);
    parts->subMeshes.clear();
    const uint32_t part = 3 * 1024;  // 1024 triangles a sub-mesh, below the threshold
    for (uint32_t start = 0; start < parts->indices.size(); start += part) {
        parts->subMeshes.push_back({start, std::min<uint32_t>(part, uint32_t(parts->indices.size()) - start)});
    }
    std::vector<engine::MaterialRef> materials(parts->subMeshes.size(), ground.materials()[0]);
    ground.mesh = parts;
    ground.SetMaterials(materials);
    DrawFrame();
    EXPECT_EQ(renderer().counters().clustersCulled, 0);
    EXPECT_GE(renderer().counters().triangles, int(whole->triangleCount()));
    int differing = 0;
    for (size_t i = 0; i < pixels_.size(); ++i) differing += pixels_[i] != clustered[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace render_gl_test
