#include "engine/render/mesh.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"

namespace engine {

SubMesh Mesh::subMesh(int index) const {
    if (index < 0 || index >= subMeshCount()) {
        throw IndexError(fmt::format("sub-mesh {} of a mesh with {}", index, subMeshCount()));
    }
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    return subMeshes[static_cast<size_t>(index)];
}

MeshBounds Mesh::CalculateBounds() const {
    if (positions.empty()) return {};
    MeshBounds bounds{positions[0], positions[0]};
    for (const Vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

std::shared_ptr<const Mesh> CombineAsSubMeshes(std::span<const std::shared_ptr<const Mesh>> parts,
                                               std::span<const Mat4> placements) {
    if (!placements.empty() && placements.size() != parts.size()) {
        throw ArgumentError(fmt::format("{} placements for {} mesh parts", placements.size(), parts.size()));
    }
    auto out = std::make_shared<Mesh>();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) throw ArgumentError(fmt::format("mesh part {} is null", i));
        const Mesh& part = *parts[i];
        const Mat4 place = placements.empty() ? Mat4(1.0f) : placements[i];
        const Mat3 normalPlace = glm::transpose(glm::inverse(Mat3(place)));
        const auto base = static_cast<uint32_t>(out->positions.size());
        for (size_t v = 0; v < part.positions.size(); ++v) {
            out->positions.push_back(Vec3(place * Vec4(part.positions[v], 1.0f)));
            const Vec3 normal = part.normals.empty() ? Vec3(0, 1, 0) : part.normals[v];
            out->normals.push_back(glm::normalize(normalPlace * normal));
            out->uvs.push_back(part.uvs.empty() ? Vec2(0.0f) : part.uvs[v]);
            out->colors.push_back(part.colors.empty() ? Color::white() : part.colors[v]);
        }
        const auto start = static_cast<uint32_t>(out->indices.size());
        for (uint32_t index : part.indices) out->indices.push_back(base + index);
        out->subMeshes.push_back({start, static_cast<uint32_t>(part.indices.size())});
    }
    return out;
}

}  // namespace engine
