#pragma once
// Draws a Mesh at its object's pose with one material per sub-mesh slot, multiplied by a tint. The
// mesh is either a shared one (`mesh`) or one that changes in place (`SetSource`).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/ref.h"
#include "engine/render/dynamic_mesh_source.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    std::shared_ptr<const Mesh> mesh;
    // Whoever changes `mesh` in place moves this on, so that the drawn copy follows.
    uint64_t meshRevision = 0;
    Color tint = Color(1, 1, 1, 1);
    // Drawn into the shadows (the cars); scenery that only receives leaves it off.
    bool castShadows = false;

    const std::vector<MaterialRef>& materials() const { return materials_; }
    void SetMaterials(std::vector<MaterialRef> materials) { materials_ = std::move(materials); }
    // IndexError outside 0..count-1.
    MaterialRef material(int slot = 0) const;
    // IndexError outside 0..count; slot == count appends.
    void SetMaterial(int slot, MaterialRef material);

    // Draws the source's mesh instead of `mesh` for as long as the source lives; a destroyed source
    // draws nothing. `source` must be an engine object (a component).
    void SetSource(DynamicMeshSource* source);
    bool hasSource() const { return sourceSet_; }
    // What to draw now and its revision: the source's mesh, else `mesh`; nullptr for nothing.
    const Mesh* CurrentMesh(uint64_t& revision) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<MaterialRef> materials_;
    Ref<DynamicMeshSource> source_;
    bool sourceSet_ = false;
};

}  // namespace engine
