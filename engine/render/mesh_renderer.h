#pragma once
// Draws a Mesh at its object's pose with one material per submesh slot, multiplied by a tint.
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    std::shared_ptr<const Mesh> mesh;
    Color tint = Color(1, 1, 1, 1);

    const std::vector<MaterialRef>& materials() const { return materials_; }
    void SetMaterials(std::vector<MaterialRef> materials) { materials_ = std::move(materials); }
    // IndexError outside 0..count-1.
    MaterialRef material(int slot = 0) const;
    // IndexError outside 0..count; slot == count appends.
    void SetMaterial(int slot, MaterialRef material);

private:
    std::vector<MaterialRef> materials_;
};

}  // namespace engine
