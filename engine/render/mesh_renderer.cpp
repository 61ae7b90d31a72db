#include "engine/render/mesh_renderer.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"

namespace engine {

MaterialRef MeshRenderer::material(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(materials_.size())) {
        throw IndexError(fmt::format("material slot {} of a renderer with {} materials on '{}'", slot,
                                     materials_.size(), gameObject().name()));
    }
    return materials_[static_cast<size_t>(slot)];
}

void MeshRenderer::SetMaterial(int slot, MaterialRef material) {
    const int count = static_cast<int>(materials_.size());
    if (slot < 0 || slot > count) {
        throw IndexError(
            fmt::format("material slot {} of a renderer with {} materials on '{}' (0..{} allowed)", slot,
                        count, gameObject().name(), count));
    }
    if (slot == count) {
        materials_.push_back(std::move(material));
    } else {
        materials_[static_cast<size_t>(slot)] = std::move(material);
    }
}

}  // namespace engine
