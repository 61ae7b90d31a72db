/*
 * Builds Bullet triangle mesh shapes from engine meshes and shares them between requests with the
 * same geometry and scale. Get hashes the mesh and scale, confirms a hit with a full comparison,
 * and otherwise builds a new shape and stores it. The cache holds a limited number of entries and
 * replaces the least recently used one when full.
 */
#include "engine/physics/internal/mesh_shape_cache.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cstring>

#include "engine/render/mesh.h"

namespace engine::detail {
namespace {

// FNV-1a over the bytes of the positions, the indices and the scale.
uint64_t Hash(const Mesh& mesh, const Vec3& scale) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    mix(mesh.positions.data(), mesh.positions.size() * sizeof(Vec3));
    mix(mesh.indices.data(), mesh.indices.size() * sizeof(mesh.indices[0]));
    mix(&scale, sizeof(scale));
    return h;
}

}  // namespace

// The scale is baked into the vertices, so each scale of a mesh needs a shape of its own.
ConcaveMeshShape::ConcaveMeshShape(const Mesh& mesh, const Vec3& scale) : scale(scale) {
    vertices.reserve(mesh.vertexCount() * 3);
    for (const Vec3& p : mesh.positions) {
        const Vec3 scaled = p * scale;
        vertices.insert(vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    indices.assign(mesh.indices.begin(), mesh.indices.end());
    // Bullet reads these buffers in place and does not copy them, so `vertices` and `indices` must
    // neither change nor move while the shape is in use.
    triangles = std::make_unique<btTriangleIndexVertexArray>(int(mesh.triangleCount()), indices.data(),
                                                             int(3 * sizeof(int)), int(mesh.vertexCount()),
                                                             vertices.data(), int(3 * sizeof(btScalar)));
    shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true);
    // Without edge information a body sliding across the mesh bumps on the edges between triangles.
    edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), edges.get());
}

ConcaveMeshShape::~ConcaveMeshShape() = default;

// Equal hashes do not prove equal meshes, so everything is compared. Sizes go first, which keeps
// the loops in range: 4 positions must match 12 stored scalars.
bool ConcaveMeshShape::Matches(const Mesh& mesh, const Vec3& s) const {
    if (std::memcmp(&scale, &s, sizeof(Vec3)) != 0 || mesh.indices.size() != indices.size() ||
        mesh.positions.size() * 3 != vertices.size()) {
        return false;
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (static_cast<int>(mesh.indices[i]) != indices[i]) return false;
    }
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 scaled = mesh.positions[i] * scale;
        // Bytes are compared, not values, in line with the hash: 0.0 and -0.0 count as different.
        // The stored vertices came from the same multiplication, so an unchanged mesh matches
        // exactly.
        if (std::memcmp(&scaled, &vertices[3 * i], sizeof(Vec3)) != 0) return false;
    }
    return true;
}

std::shared_ptr<ConcaveMeshShape> MeshShapeCache::Get(const Mesh& mesh, const Vec3& scale) {
    const uint64_t hash = Hash(mesh, scale);
    // Counts requests and serves as the clock for `lastUse`; a hit moves its entry to the newest
    // time.
    ++uses_;
    for (Entry& entry : entries_) {
        if (entry.hash == hash && entry.shape->Matches(mesh, scale)) {
            entry.lastUse = uses_;
            return entry.shape;
        }
    }
    auto shape = std::make_shared<ConcaveMeshShape>(mesh, scale);
    ++made_;
    if (entries_.size() < kCapacity) {
        entries_.push_back({hash, uses_, shape});
    } else {
        // With last uses 5, 9 and 7, the entry at 5 is replaced. Its shape lives on for as long as
        // someone still holds the shared pointer.
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        *oldest = {hash, uses_, shape};
    }
    return shape;
}

}  // namespace engine::detail
