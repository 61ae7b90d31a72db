/*
 * Regroups the triangles of large sub-meshes by position, so that each occupied grid cell becomes
 * one contiguous index run with its own bounds. Each sub-mesh is handled alone: the triangle
 * centres define the grid, each centre's cell gives a sort key, and the sorted triangles are
 * written back over the same stretch of the index array. Runs of equal keys then become clusters.
 * A sub-mesh that is skipped leaves the loop before any of its indices move, and keeps the empty
 * range set at the start.
 */
#include "engine/render/gl/gl_mesh_clusters.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

// The bits of a 16-bit value moved to the even places.
uint32_t Spread(uint32_t v) {
    // Each step halves the groups of bits and opens a gap between them; 3 (binary 11) becomes 5
    // (binary 101) in the last step.
    v &= 0xffffu;
    v = (v | (v << 8)) & 0x00ff00ffu;
    v = (v | (v << 4)) & 0x0f0f0f0fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

// With a = 3 and b = 1 this is 5 | 2 = 7.
uint32_t ZOrder(uint32_t a, uint32_t b) { return Spread(a) | (Spread(b) << 1); }

int CellOf(float value, float low, float size, int cells) {
    // A centre on the high edge gives 16 of 16 cells; the clamp puts it in cell 15.
    const int cell = static_cast<int>(std::floor((value - low) / size));
    return std::clamp(cell, 0, cells - 1);
}

}  // namespace

void ClusterSubMeshes(std::span<const Vec3> positions, std::span<const SubMesh> subMeshes,
                      std::vector<uint32_t>& indices, std::vector<MeshCluster>& clusters,
                      std::vector<ClusterRange>& ranges) {
    ranges.assign(subMeshes.size(), ClusterRange{});
    std::vector<Vec3> centres;
    std::vector<uint32_t> keys, order, sorted;
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const SubMesh& sub = subMeshes[s];
        // Summed as size_t, since two large 32-bit values could wrap and pass the test.
        if (size_t(sub.indexStart) + sub.indexCount > indices.size()) continue;
        const uint32_t triangles = sub.indexCount / 3;
        if (triangles < kClusterMinTriangles) continue;
        const uint32_t* tri = indices.data() + sub.indexStart;
        // An index past the vertices draws nothing useful: such a mesh is drawn as it came.
        if (std::any_of(tri, tri + size_t(triangles) * 3, [&](uint32_t i) { return i >= positions.size(); })) continue;

        centres.resize(triangles);
        Vec3 low(INFINITY), high(-INFINITY);
        for (uint32_t t = 0; t < triangles; ++t) {
            centres[t] = (positions[tri[3 * t]] + positions[tri[3 * t + 1]] + positions[tri[3 * t + 2]]) / 3.0f;
            low = glm::min(low, centres[t]);
            high = glm::max(high, centres[t]);
        }
        // The two widest axes; the cells are square, as many across the widest as the constant says.
        const Vec3 extent = high - low;
        int axes[3] = {0, 1, 2};
        std::sort(axes, axes + 3, [&](int a, int b) { return extent[a] > extent[b]; });
        const int wide = axes[0], narrow = axes[1];
        const float size = extent[wide] / float(kClusterCellsAcross);
        // Written as a negation so that NaN fails too; zero means that all centres coincide.
        if (!(size > 0.0f) || !std::isfinite(size)) continue;
        // An extent of 160 by 35 gives cells of 10 and ceil(3.5) = 4 of them here; a flat mesh
        // still gets one.
        const int cellsNarrow = std::clamp(static_cast<int>(std::ceil(extent[narrow] / size)), 1, kClusterCellsAcross);

        keys.resize(triangles);
        for (uint32_t t = 0; t < triangles; ++t) {
            const int a = CellOf(centres[t][wide], low[wide], size, kClusterCellsAcross);
            const int b = CellOf(centres[t][narrow], low[narrow], size, cellsNarrow);
            keys[t] = ZOrder(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
        }
        order.resize(triangles);
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });

        // A separate buffer is needed because tri points into the very indices being replaced.
        sorted.resize(size_t(triangles) * 3);
        for (uint32_t t = 0; t < triangles; ++t) std::copy_n(tri + 3 * size_t(order[t]), 3, sorted.data() + 3 * size_t(t));
        std::copy(sorted.begin(), sorted.end(), indices.begin() + sub.indexStart);

        ranges[s].first = static_cast<uint32_t>(clusters.size());
        // Sorted keys 0, 0, 3 give two clusters, of 6 and 3 indices; empty cells give none.
        for (uint32_t t = 0; t < triangles;) {
            uint32_t end = t + 1;
            while (end < triangles && keys[order[end]] == keys[order[t]]) ++end;
            MeshCluster cluster;
            cluster.indexStart = sub.indexStart + 3 * t;
            cluster.indexCount = 3 * (end - t);
            // Bounds come from the vertices, not the centres, as a triangle can reach out of its
            // cell.
            const Vec3& first = positions[sorted[3 * size_t(t)]];
            cluster.bounds = {first, first};
            for (size_t i = 3 * size_t(t); i < 3 * size_t(end); ++i) {
                cluster.bounds.min = glm::min(cluster.bounds.min, positions[sorted[i]]);
                cluster.bounds.max = glm::max(cluster.bounds.max, positions[sorted[i]]);
            }
            clusters.push_back(cluster);
            t = end;
        }
        ranges[s].count = static_cast<uint32_t>(clusters.size()) - ranges[s].first;
    }
}

}  // namespace engine
