#pragma once
// A mesh that changes in place (a path growing along its clip range, the ring of skid marks). A
// MeshRenderer that draws one asks it for the mesh each frame and uploads again only when the
// revision has moved.
#include <cstdint>

#include "engine/render/mesh.h"

namespace engine {

class DynamicMeshSource {
public:
    virtual ~DynamicMeshSource() = default;
    // The mesh as it is now, brought up to date first where that is the source's way.
    virtual const Mesh& CurrentMesh() = 0;
    // Moves on with every change of CurrentMesh().
    virtual uint64_t CurrentMeshRevision() const = 0;
};

}  // namespace engine
