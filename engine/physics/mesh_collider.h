#pragma once
// MeshCollider: the triangles of a Mesh as a collider. A concave (default) mesh collider is static or
// moves with a kinematic Rigidbody; on a dynamic body it is refused with a warning. A convex one uses the
// hull of the mesh's vertices and works on any body.
#include <memory>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    // The triangles are copied, with the object's scale, when the collider joins the world; a later
    // change to the mesh needs another SetSharedMesh.
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool value);

protected:
    detail::ShapeDescription Describe() const override;

private:
    std::shared_ptr<const Mesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
