/*
 * Holds a mesh and a convex flag and describes them as a shape on request; setters report changes
 * through ShapeChanged, though setting the same mesh again still counts as one.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/render/mesh.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    ShapeChanged();
}

detail::ShapeDescription MeshCollider::Describe() const {
    detail::ShapeDescription d;
    d.kind = convex_ ? detail::ShapeDescription::Kind::ConvexMesh : detail::ShapeDescription::Kind::Mesh;
    d.mesh = mesh_.get();
    return d;
}

}  // namespace engine
