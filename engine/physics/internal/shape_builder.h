#pragma once
// Builds the Bullet shape of a collider from its description and the scale it joins the world with.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/types.h"
#include "engine/physics/collider.h"

struct btTriangleInfoMap;

namespace engine::detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    // A concave mesh keeps its own copy of the scaled triangles, which Bullet reads in place.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btTriangleInfoMap> edges;
    float volume = 0.0f;  // weights the centre of mass of a compound
    bool concave = false;

    explicit operator bool() const { return shape != nullptr; }
};

// An empty result (with `problem` set) when the description cannot make a shape, such as a mesh
// collider without triangles or with indices past its vertices.
BuiltShape BuildShape(const ShapeDescription& description, const Vec3& scale, std::string& problem);

}  // namespace engine::detail
