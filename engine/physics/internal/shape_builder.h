#pragma once
// Builds the Bullet shape of a collider from its description and the scale it joins the world with.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>

#include "engine/core/math/types.h"
#include "engine/physics/collider.h"

namespace engine::detail {

class MeshShapeCache;

struct BuiltShape {
    // A concave mesh's shape shares ownership of the triangles Bullet reads in place, its tree and its
    // edge information (mesh_shape_cache.h), which other colliders of an equal mesh may use too.
    std::shared_ptr<btCollisionShape> shape;
    float volume = 0.0f;  // weights the centre of mass of a compound
    bool concave = false;
    Vec3 scale{1.0f};  // the lossy scale it was built with

    explicit operator bool() const { return shape != nullptr; }
};

// An empty result (with `problem` set) when the description cannot make a shape, such as a mesh
// collider without triangles or with indices past its vertices. Concave meshes come from `meshes`.
BuiltShape BuildShape(const ShapeDescription& description, const Vec3& scale, MeshShapeCache& meshes,
                      std::string& problem);
// Whether the description has what BuildShape needs (a mesh collider: a valid mesh), without a word.
bool CanBuildShape(const ShapeDescription& description);

}  // namespace engine::detail
