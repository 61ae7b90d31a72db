#pragma once
// Mesh: triangles with per-vertex positions, normals, texture coordinates and colours, in the local
// space of the object that carries it. Generated meshes (the road, the ground) are built once at load.
// A mesh may be split into sub-meshes, ranges of its indices: a renderer draws sub-mesh i with its
// material slot i (a rider's body and head, one mesh with two materials).
//
// Ownership of the arrays: a mesh that only the GPU reads (scenery: the barriers, the ground, the
// props) is marked `drawOnly` by its builder, and the renderer's mesh cache frees its arrays once it
// has uploaded them; what the CPU still needs (the counts, the bounds for culling, the sub-mesh
// ranges) stays. Every read of a freed array throws InvalidOperationError. A mesh that anything else
// reads (a collider's, a test's, a mesh built again in place) is not draw-only.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/render/mesh_array.h"

namespace engine {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

struct MeshBounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
};

struct Mesh {
    MeshArray<Vec3> positions;
    MeshArray<Vec3> normals;  // empty or one per position
    MeshArray<Vec2> uvs;      // empty or one per position
    MeshArray<Color> colors;  // empty or one per position
    MeshArray<uint32_t> indices;  // three per triangle, clockwise seen from the front (left-handed)
    // Empty: the whole of indices is the one sub-mesh. Kept when the arrays are released.
    std::vector<SubMesh> subMeshes;
    // Only the GPU reads this mesh once it is built: the renderer frees the arrays after uploading.
    bool drawOnly = false;

    // Counts and bounds answer from what was kept once the arrays are released.
    size_t vertexCount() const { return released() ? keptVertices_ : positions.size(); }
    size_t indexCount() const { return released() ? keptIndices_ : indices.size(); }
    size_t triangleCount() const { return indexCount() / 3; }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    // The index range of sub-mesh i (IndexError outside 0..subMeshCount()-1).
    SubMesh subMesh(int index) const;
    // The box around every position (zero for an empty mesh).
    MeshBounds CalculateBounds() const;

    // Whether the arrays were freed (see ReleaseArrays).
    bool released() const { return positions.released(); }
    // Frees the five arrays, keeping the counts, the bounds and the sub-mesh ranges; from then on any
    // read of the arrays throws InvalidOperationError. For the renderer's cache, once the GPU holds
    // the mesh (InvalidOperationError for a mesh that is not draw-only). Releasing twice does nothing.
    void ReleaseArrays() const;
    // Gives a released mesh its arrays back, read from the GPU's copy when that copy has to go while
    // the mesh lives on (the renderer and its context end first): a later renderer uploads it again.
    // Draws the same; the colours come back as the bytes they were drawn with. Does nothing to a
    // mesh that is not released.
    void RestoreArrays(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                       std::vector<Color> colors, std::vector<uint32_t> indices) const;

    // Empty again, with arrays of its own (a released mesh can be built anew).
    void Clear() {
        positions.Reset();
        normals.Reset();
        uvs.Reset();
        colors.Reset();
        indices.Reset();
        subMeshes.clear();
        keptVertices_ = keptIndices_ = 0;
        keptBounds_ = {};
    }

private:
    mutable size_t keptVertices_ = 0;
    mutable size_t keptIndices_ = 0;
    mutable MeshBounds keptBounds_;
};

// One mesh whose sub-mesh i holds the triangles of parts[i], each moved by its matrix. Attributes
// that some parts lack are filled (normals up, uvs 0, colours white). ArgumentError for a null part
// or a matrix count that differs from the part count (an empty list of matrices moves nothing).
std::shared_ptr<const Mesh> CombineAsSubMeshes(std::span<const std::shared_ptr<const Mesh>> parts,
                                               std::span<const Mat4> placements = {});

}  // namespace engine
