/*
 * Answers sub-mesh and bounds queries, frees and refills a draw-only mesh's arrays, and joins
 * parts into one mesh. ReleaseArrays stores counts and bounds that queries use until
 * RestoreArrays. The released state is read from positions alone, so the five arrays must change
 * state together.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"

namespace engine {

namespace mesh_detail {

void ThrowReleased() {
    throw InvalidOperationError(
        "the arrays of this draw-only mesh were freed once it was uploaded: only its counts, bounds and "
        "sub-meshes remain");
}

}  // namespace mesh_detail

SubMesh Mesh::subMesh(int index) const {
    if (index < 0 || index >= subMeshCount()) {
        throw IndexError(fmt::format("sub-mesh {} of a mesh with {}", index, subMeshCount()));
    }
    // With no list the count is 1, so only index 0 gets here.
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indexCount())};
    return subMeshes[static_cast<size_t>(index)];
}

MeshBounds Mesh::CalculateBounds() const {
    if (released()) return keptBounds_;
    if (positions.empty()) return {};
    // Starts at a real vertex, because a zero box would wrongly take in the origin.
    MeshBounds bounds{positions[0], positions[0]};
    for (const Vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

void Mesh::ReleaseArrays() const {
    if (released()) return;
    if (!drawOnly) throw InvalidOperationError("only a draw-only mesh gives its arrays up");
    // Must precede the releases: afterwards reading positions throws.
    keptBounds_ = CalculateBounds();
    keptVertices_ = positions.size();
    keptIndices_ = indices.size();
    positions.Release();
    normals.Release();
    uvs.Release();
    colors.Release();
    indices.Release();
}

void Mesh::RestoreArrays(std::vector<Vec3> backPositions, std::vector<Vec3> backNormals, std::vector<Vec2> backUvs,
                         std::vector<Color> backColors, std::vector<uint32_t> backIndices) const {
    if (!released()) return;
    positions.Restore(std::move(backPositions));
    normals.Restore(std::move(backNormals));
    uvs.Restore(std::move(backUvs));
    colors.Restore(std::move(backColors));
    indices.Restore(std::move(backIndices));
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
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // turns (1,1,0) into (0.5,1,0) before normalizing.
        const Mat3 normalPlace = glm::transpose(glm::inverse(Mat3(place)));
        const auto base = static_cast<uint32_t>(out->positions.size());
        // A released part throws here, at the first read of its arrays.
        for (size_t v = 0; v < part.positions.size(); ++v) {
            out->positions.push_back(Vec3(place * Vec4(part.positions[v], 1.0f)));
            const Vec3 normal = part.normals.empty() ? Vec3(0, 1, 0) : part.normals[v];
            out->normals.push_back(glm::normalize(normalPlace * normal));
            out->uvs.push_back(part.uvs.empty() ? Vec2(0.0f) : part.uvs[v]);
            out->colors.push_back(part.colors.empty() ? Color::white() : part.colors[v]);
        }
        const auto start = static_cast<uint32_t>(out->indices.size());
        // Part indices count from the part's own first vertex. After a part of 4 vertices, base is
        // 4 and index 2 becomes 6.
        for (uint32_t index : part.indices) out->indices.push_back(base + index);
        // An empty part still gets a range, of count 0, so sub-mesh numbers keep matching part
        // numbers.
        out->subMeshes.push_back({start, static_cast<uint32_t>(part.indices.size())});
    }
    return out;
}

}  // namespace engine
