#pragma once
// Mesh: triangles with per-vertex positions, normals, texture coordinates and colours, in the local
// space of the object that carries it. Generated meshes (the road, the ground) are built once at load.
#include <cstdint>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"

namespace engine {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty or one per position
    std::vector<Vec2> uvs;      // empty or one per position
    std::vector<Color> colors;  // empty or one per position
    std::vector<uint32_t> indices;  // three per triangle, clockwise seen from the front (left-handed)

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
    }
};

}  // namespace engine
