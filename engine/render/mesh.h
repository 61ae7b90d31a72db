#pragma once
// Mesh: triangles with per-vertex positions, normals, texture coordinates and colours, in the local
// space of the object that carries it. Generated meshes (the road, the ground) are built once at load.
// A mesh may be split into sub-meshes, ranges of its indices: a renderer draws sub-mesh i with its
// material slot i (a rider's body and head, one mesh with two materials).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"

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
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty or one per position
    std::vector<Vec2> uvs;      // empty or one per position
    std::vector<Color> colors;  // empty or one per position
    std::vector<uint32_t> indices;  // three per triangle, clockwise seen from the front (left-handed)
    // Empty: the whole of indices is the one sub-mesh.
    std::vector<SubMesh> subMeshes;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    // The index range of sub-mesh i (IndexError outside 0..subMeshCount()-1).
    SubMesh subMesh(int index) const;
    // The box around every position (zero for an empty mesh).
    MeshBounds CalculateBounds() const;
    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
        subMeshes.clear();
    }
};

// One mesh whose sub-mesh i holds the triangles of parts[i], each moved by its matrix. Attributes
// that some parts lack are filled (normals up, uvs 0, colours white). ArgumentError for a null part
// or a matrix count that differs from the part count (an empty list of matrices moves nothing).
std::shared_ptr<const Mesh> CombineAsSubMeshes(std::span<const std::shared_ptr<const Mesh>> parts,
                                               std::span<const Mat4> placements = {});

}  // namespace engine
