#pragma once
// Concave mesh shapes by content. A level's road bed and barriers are the same triangles at every load of
// the level, and their tree and internal-edge information cost far more than a frame to make; the world
// keeps the shapes it made for the meshes it saw last and hands the same one out for an equal mesh at an
// equal scale.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/types.h"

struct btTriangleInfoMap;

namespace engine {
struct Mesh;
}

namespace engine::detail {

// The scaled triangles Bullet reads in place, the shape over them and its edge information.
struct ConcaveMeshShape {
    ConcaveMeshShape(const Mesh& mesh, const Vec3& scale);
    ~ConcaveMeshShape();
    ConcaveMeshShape(const ConcaveMeshShape&) = delete;
    ConcaveMeshShape& operator=(const ConcaveMeshShape&) = delete;

    // Whether it was made from exactly these triangles at this scale.
    bool Matches(const Mesh& mesh, const Vec3& scale) const;

    Vec3 scale;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btTriangleInfoMap> edges;
};

class MeshShapeCache {
public:
    // Meshes kept: every track part of every shipped level, with room to spare.
    static constexpr size_t kCapacity = 48;

    // The shape of `mesh` (with triangles, every index within its vertices) at `scale`: the kept one when
    // an equal mesh was seen, else a new one, kept in place of the one unused longest.
    std::shared_ptr<ConcaveMeshShape> Get(const Mesh& mesh, const Vec3& scale);
    // Shapes made rather than found, for tests and benchmarks.
    int made() const { return made_; }

private:
    struct Entry {
        uint64_t hash = 0;
        uint64_t lastUse = 0;
        std::shared_ptr<ConcaveMeshShape> shape;
    };
    std::vector<Entry> entries_;
    uint64_t uses_ = 0;
    int made_ = 0;
};

}  // namespace engine::detail
