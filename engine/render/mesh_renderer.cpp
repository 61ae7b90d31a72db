/*
 * Keeps a renderer's materials by slot and decides which mesh it shows: that of a dynamic source
 * once one is set, otherwise the shared one. A bad slot throws before anything is stored. Enabling
 * enters the renderer in the DrawRegistry, if one is found, and disabling takes it out again.
 */
#include "engine/render/mesh_renderer.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/render/draw_registry.h"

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

void MeshRenderer::SetSource(DynamicMeshSource* source) {
    source_ = Ref<DynamicMeshSource>(source);
    // Kept apart from the reference, so that a source destroyed later still counts as set and
    // `mesh` does not reappear; SetSource(nullptr) brings it back.
    sourceSet_ = source != nullptr;
}

const Mesh* MeshRenderer::CurrentMesh(uint64_t& revision) const {
    if (sourceSet_) {
        DynamicMeshSource* source = source_.Get();
        // `revision` keeps the caller's old value on this path, so test the pointer before using
        // it.
        if (!source) return nullptr;
        // Bringing the mesh up to date may move the revision on.
        const Mesh& current = source->CurrentMesh();
        revision = source->CurrentMeshRevision();
        return &current;
    }
    revision = meshRevision;
    return mesh.get();
}

void MeshRenderer::OnEnable() {
    if (DrawRegistry* registry = DrawRegistry::Find()) registry->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (DrawRegistry* registry = DrawRegistry::Find()) registry->Remove(*this);
}

}  // namespace engine
