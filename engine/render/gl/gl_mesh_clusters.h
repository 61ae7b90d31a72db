#pragma once
// Clusters of a large static mesh: the road, its bed, the barriers and the ground are each one mesh
// over the whole level, of which a frame sees a small part. Drawn whole, the rasteriser shades and
// clips every vertex of the level each frame (on a CPU rasteriser that is most of the scene's
// submission). Their triangles are grouped by where they lie, on a grid of cells across the mesh's
// two widest axes, each cell one contiguous index range with its own bounds, so that the draw list
// can leave out the cells outside the view and draw the rest as a few ranges.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

struct MeshCluster {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    MeshBounds bounds;  // of the cluster's own vertices, in the mesh's space
};

// The clusters of one sub-mesh, a range of GlMesh::clusters; empty: the sub-mesh is drawn whole.
struct ClusterRange {
    uint32_t first = 0;
    uint32_t count = 0;
};

// A sub-mesh with fewer triangles than this is drawn whole: a cell's bounds test and a draw call
// of its own cost more than the vertices they could save.
inline constexpr uint32_t kClusterMinTriangles = 2048;
// Cells along the mesh's widest axis (the other axis gets as many as keep cells square).
inline constexpr int kClusterCellsAcross = 16;

// Reorders `indices` within each of `subMeshes` so that the triangles of a cell are contiguous, in
// the order of the cells along a Z-curve (neighbouring cells sit near each other in the buffer, so
// the cells in view tend to form few ranges), and each cell keeps its triangles in their own order.
// Appends the clusters to `clusters` and sets one range per sub-mesh in `ranges`. Sub-meshes below
// kClusterMinTriangles keep their order and get an empty range.
void ClusterSubMeshes(std::span<const Vec3> positions, std::span<const SubMesh> subMeshes,
                      std::vector<uint32_t>& indices, std::vector<MeshCluster>& clusters,
                      std::vector<ClusterRange>& ranges);

}  // namespace engine
