/*
 * Picks one maker by the description's kind and bakes the scale into the geometry it produces.
 * Mesh kinds are checked first, and a failed check gives an empty result with the problem text.
 * Primitives and hulls are made anew on each call and carry a volume, while concave meshes come
 * from the cache and leave it at zero.
 */
#include "engine/physics/internal/shape_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/mesh_shape_cache.h"
#include "engine/render/mesh.h"

namespace engine::detail {
namespace {

constexpr float kPi = 3.14159265358979f;
// Bullet shapes need some thickness; a flat box still collides as a thin plate.
constexpr float kMinExtent = 1e-4f;

BuiltShape Box(const ShapeDescription& d, const Vec3& scale) {
    // The absolute value keeps a mirrored scale from giving a negative extent: size 2 at scale -3
    // gives a half extent of 3.
    Vec3 half = glm::max(glm::abs(d.size * scale) * 0.5f, Vec3(kMinExtent));
    BuiltShape built;
    built.shape = std::make_unique<btBoxShape>(ToBt(half));
    built.volume = 8.0f * half.x * half.y * half.z;
    return built;
}

BuiltShape Sphere(const ShapeDescription& d, const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, -3, 2) becomes
    // 1.5.
    float radius = std::max(d.radius * std::max({s.x, s.y, s.z}), kMinExtent);
    BuiltShape built;
    built.shape = std::make_unique<btSphereShape>(radius);
    built.volume = 4.0f / 3.0f * kPi * radius * radius * radius;
    return built;
}

BuiltShape Capsule(const ShapeDescription& d, const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    const int axis = d.direction;
    // The radius follows the larger of the two scales across the axis, the height only the scale
    // along it.
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float radius = std::max(d.radius * across, kMinExtent);
    float length = d.height * s[axis];
    // Bullet's capsule height leaves out the round caps: length 2 with radius 0.5 gives a cylinder
    // of 1. A length under two radii gives 0, in effect a sphere.
    float cylinder = std::max(0.0f, length - 2.0f * radius);
    BuiltShape built;
    if (axis == 0) {
        built.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    } else if (axis == 1) {
        built.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    } else {
        built.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    }
    built.volume = kPi * radius * radius * cylinder + 4.0f / 3.0f * kPi * radius * radius * radius;
    return built;
}

bool CheckMesh(const Mesh* mesh, std::string& problem) {
    if (!mesh || mesh->triangleCount() == 0) {
        problem = "it has no mesh with triangles";
        return false;
    }
    for (uint32_t index : mesh->indices) {
        // An index equal to the vertex count is already out of range.
        if (index >= mesh->vertexCount()) {
            problem = fmt::format("its mesh has index {} past its {} vertices", index, mesh->vertexCount());
            return false;
        }
    }
    return true;
}

BuiltShape ConvexMesh(const Mesh& mesh, const Vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(-std::numeric_limits<float>::max());
    for (const Vec3& p : mesh.positions) {
        Vec3 scaled = p * scale;
        // False puts off the bounds update, which is done once after the loop instead of at every
        // point.
        hull->addPoint(ToBt(scaled), false);
        lo = glm::min(lo, scaled);
        hi = glm::max(hi, scaled);
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    BuiltShape built;
    built.shape = std::move(hull);
    Vec3 extent = glm::max(hi - lo, Vec3(kMinExtent));
    // This is the volume of the bounding box, not of the hull, so it is an upper estimate; the
    // minimum extent keeps a flat mesh above zero.
    built.volume = extent.x * extent.y * extent.z;
    return built;
}

BuiltShape ConcaveMesh(const Mesh& mesh, const Vec3& scale, MeshShapeCache& meshes) {
    std::shared_ptr<ConcaveMeshShape> made = meshes.Get(mesh, scale);
    BuiltShape built;
    built.concave = true;
    // Points at the inner shape but owns the whole cache entry's object, so the triangles outlive
    // their eviction from the cache.
    built.shape = std::shared_ptr<btCollisionShape>(made, made->shape.get());
    return built;
}

BuiltShape Make(const ShapeDescription& d, const Vec3& scale, MeshShapeCache& meshes, std::string& problem) {
    switch (d.kind) {
        case ShapeDescription::Kind::Box: return Box(d, scale);
        case ShapeDescription::Kind::Sphere: return Sphere(d, scale);
        case ShapeDescription::Kind::Capsule: return Capsule(d, scale);
        case ShapeDescription::Kind::ConvexMesh:
            if (!CheckMesh(d.mesh, problem)) return {};
            return ConvexMesh(*d.mesh, scale);
        case ShapeDescription::Kind::Mesh:
            if (!CheckMesh(d.mesh, problem)) return {};
            return ConcaveMesh(*d.mesh, scale, meshes);
    }
    problem = "its shape kind is unknown";
    return {};
}

}  // namespace

BuiltShape BuildShape(const ShapeDescription& d, const Vec3& scale, MeshShapeCache& meshes,
                      std::string& problem) {
    BuiltShape built = Make(d, scale, meshes, problem);
    // Set on an empty result too; only the shape pointer tells success.
    built.scale = scale;
    return built;
}

bool CanBuildShape(const ShapeDescription& d) {
    if (d.kind != ShapeDescription::Kind::Mesh && d.kind != ShapeDescription::Kind::ConvexMesh) return true;
    std::string problem;
    return CheckMesh(d.mesh, problem);
}

}  // namespace engine::detail
