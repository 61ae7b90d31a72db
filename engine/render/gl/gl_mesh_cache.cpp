#include "engine/render/gl/gl_mesh_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/core/errors.h"

namespace engine {

namespace {

// Interleaved: position, normal, uv as floats, colour as normalised bytes.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 36);

// The most vertices a static mesh's upload packs at a time (about 144 KiB).
constexpr size_t kStaticUploadVertices = 4096;

uint8_t ColorByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

void DescribeVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
    // The per-instance attributes read the instance buffer, which each draw points them at.
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(kAttribModel0 + i);
        glVertexAttribDivisor(kAttribModel0 + i, 1);
    }
}

// Reads a released mesh's arrays back from its buffers (the context is still current).
void RestoreFromGpu(const Mesh& mesh, const GlMesh& entry) {
    std::vector<Vec3> positions(entry.vertexCount), normals(entry.vertexCount);
    std::vector<Vec2> uvs(entry.vertexCount);
    std::vector<Color> colors(entry.vertexCount);
    std::vector<uint32_t> indices(entry.indexCount);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    const auto vertexBytes = static_cast<GLsizeiptr>(entry.vertexCount * sizeof(PackedVertex));
    const auto* packed = static_cast<const PackedVertex*>(
        entry.vertexCount ? glMapBufferRange(GL_ARRAY_BUFFER, 0, vertexBytes, GL_MAP_READ_BIT) : nullptr);
    if (entry.vertexCount && !packed) throw InvalidOperationError("a draw-only mesh's buffer cannot be read back");
    for (size_t i = 0; i < entry.vertexCount; ++i) {
        const PackedVertex& v = packed[i];
        positions[i] = Vec3(v.position[0], v.position[1], v.position[2]);
        normals[i] = Vec3(v.normal[0], v.normal[1], v.normal[2]);
        uvs[i] = Vec2(v.uv[0], v.uv[1]);
        colors[i] = Color(v.color[0] / 255.0f, v.color[1] / 255.0f, v.color[2] / 255.0f, v.color[3] / 255.0f);
    }
    if (packed) glUnmapBuffer(GL_ARRAY_BUFFER);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (entry.indexCount) {
        // The element binding belongs to a vertex array; copy-read binds it without one.
        glBindBuffer(GL_COPY_READ_BUFFER, entry.indexBuffer);
        const auto indexBytes = static_cast<GLsizeiptr>(entry.indexCount * sizeof(uint32_t));
        const void* raw = glMapBufferRange(GL_COPY_READ_BUFFER, 0, indexBytes, GL_MAP_READ_BIT);
        if (!raw) throw InvalidOperationError("a draw-only mesh's buffer cannot be read back");
        std::memcpy(indices.data(), raw, static_cast<size_t>(indexBytes));
        glUnmapBuffer(GL_COPY_READ_BUFFER);
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
    }
    mesh.RestoreArrays(std::move(positions), std::move(normals), std::move(uvs), std::move(colors),
                       std::move(indices));
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : entries_) {
        // The GPU holds the only copy of a released mesh: it goes back to the mesh before the buffers
        // go, so that a later renderer can draw it.
        if (!entry.dynamic) {
            if (const auto owner = entry.owner.lock(); owner && owner->released()) RestoreFromGpu(*owner, entry);
        }
        Free(entry);
    }
}

const GlMesh* GlMeshCache::Find(const Mesh* mesh) const {
    auto it = entries_.find(mesh);
    return it == entries_.end() ? nullptr : &it->second;
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh, uint64_t revision,
                               FrameCounters& counters) {
    if (!mesh) return nullptr;
    auto [it, added] = entries_.try_emplace(mesh.get());
    GlMesh& entry = it->second;
    // An expired owner means another mesh now lives at the same address.
    const bool stale = !added && (entry.dynamic || entry.owner.expired() || entry.revision != revision);
    if (added || stale) {
        if (mesh->released()) {
            // Its arrays went into another copy (another renderer's, or this one's at an earlier
            // revision): there is nothing to upload from.
            if (added) entries_.erase(it);
            throw InvalidOperationError("a draw-only mesh whose arrays were freed cannot be uploaded again");
        }
        entry.owner = mesh;
        entry.dynamic = false;
        entry.revision = revision;
        Upload(entry, *mesh, counters);
        // The GPU's copy is the mesh's from now on; the entry stays for as long as the mesh lives.
        if (mesh->drawOnly) mesh->ReleaseArrays();
    }
    entry.usedSinceSweep = true;
    return entry.vertexCount > 0 ? &entry : nullptr;
}

const GlMesh* GlMeshCache::GetDynamic(const Mesh& mesh, uint64_t revision, FrameCounters& counters) {
    auto [it, added] = entries_.try_emplace(&mesh);
    GlMesh& entry = it->second;
    const bool stale = !added && (!entry.dynamic || entry.revision != revision ||
                                  entry.vertexCount != mesh.vertexCount() || entry.indexCount != mesh.indices.size());
    if (added || stale) {
        entry.owner.reset();
        entry.dynamic = true;
        entry.revision = revision;
        Upload(entry, mesh, counters);
    }
    entry.usedSinceSweep = true;
    return entry.vertexCount > 0 && entry.indexCount > 0 ? &entry : nullptr;
}

void GlMeshCache::Upload(GlMesh& entry, const Mesh& mesh, FrameCounters& counters) {
    const size_t vertices = mesh.positions.size();
    const size_t indices = mesh.indices.size();
    const bool hasNormals = mesh.normals.size() == vertices;
    const bool hasUvs = mesh.uvs.size() == vertices;
    const bool hasColors = mesh.colors.size() == vertices;
    auto pack = [&](size_t first, size_t count) {
        staging_.resize(count * sizeof(PackedVertex));
        auto* out = reinterpret_cast<PackedVertex*>(staging_.data());
        for (size_t k = 0; k < count; ++k) {
            const size_t i = first + k;
            PackedVertex& v = out[k];
            const Vec3& p = mesh.positions[i];
            v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
            const Vec3 n = hasNormals ? mesh.normals[i] : Vec3(0, 1, 0);
            v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
            const Vec2 uv = hasUvs ? mesh.uvs[i] : Vec2(0.0f);
            v.uv[0] = uv.x, v.uv[1] = uv.y;
            const Color c = hasColors ? mesh.colors[i] : Color::white();
            v.color[0] = ColorByte(c.r), v.color[1] = ColorByte(c.g), v.color[2] = ColorByte(c.b),
            v.color[3] = ColorByte(c.a);
        }
    };

    if (entry.vao == 0) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
        counters.buffersCreated += 2;
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
        DescribeVertexLayout();
    } else {
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    }
    const GLenum usage = entry.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // A changing mesh keeps its storage while it fits; it grows with room to spare.
    if (vertices > entry.vertexCapacity || !entry.dynamic) {
        entry.vertexCapacity = entry.dynamic ? std::max(vertices + vertices / 2, size_t(64)) : vertices;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry.vertexCapacity * sizeof(PackedVertex)), nullptr,
                     usage);
        if (entry.uploads > 0) ++counters.buffersCreated;
    }
    // A changing mesh is packed whole, into the room it keeps for the race. A static one goes in
    // pieces no larger than that room (or kStaticUploadVertices): a large mesh (the barriers, some
    // 25,000 vertices) then never has a packed copy of itself beside its arrays.
    const size_t piece = entry.dynamic ? vertices
                                       : std::max(kStaticUploadVertices, dynamicStagingBytes_ / sizeof(PackedVertex));
    for (size_t first = 0; first < vertices; first += piece) {
        const size_t count = std::min(piece, vertices - first);
        pack(first, count);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(PackedVertex)),
                        static_cast<GLsizeiptr>(staging_.size()), staging_.data());
    }
    if (indices > entry.indexCapacity || !entry.dynamic) {
        entry.indexCapacity = entry.dynamic ? std::max(indices + indices / 2, size_t(96)) : indices;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry.indexCapacity * sizeof(uint32_t)),
                     nullptr, usage);
        if (entry.uploads > 0) ++counters.buffersCreated;
    }
    entry.indexCount = static_cast<uint32_t>(indices);
    entry.subMeshes.clear();
    for (int i = 0; i < mesh.subMeshCount(); ++i) {
        SubMesh sub = mesh.subMesh(i);
        // A range beyond the indices draws what is there and no more.
        sub.indexStart = std::min<uint32_t>(sub.indexStart, entry.indexCount);
        sub.indexCount = std::min<uint32_t>(sub.indexCount, entry.indexCount - sub.indexStart);
        entry.subMeshes.push_back(sub);
    }
    entry.clusters.clear();
    entry.clusterRanges.clear();
    const uint32_t* indexData = mesh.indices.data();
    std::vector<uint32_t> clustered;
    // A mesh that changes as it is drawn (the skid marks) would be clustered again at every change:
    // a changing mesh is clustered as it first comes (a road ribbon, made once) and drawn whole after.
    if ((!entry.dynamic || entry.uploads == 0) && indices >= size_t(3) * kClusterMinTriangles) {
        clustered = mesh.indices;
        ClusterSubMeshes(mesh.positions, entry.subMeshes, clustered, entry.clusters, entry.clusterRanges);
        indexData = clustered.data();
    }
    if (indices > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices * sizeof(uint32_t)), indexData);
    }
    glBindVertexArray(0);

    // The room the changing meshes need is kept for their uploads in the race; a static mesh's piece
    // beyond it goes back.
    if (entry.dynamic) {
        dynamicStagingBytes_ = std::max(dynamicStagingBytes_, vertices * sizeof(PackedVertex));
    } else if (staging_.capacity() > dynamicStagingBytes_) {
        std::vector<uint8_t>().swap(staging_);
        staging_.reserve(dynamicStagingBytes_);
    }

    entry.vertexCount = static_cast<uint32_t>(vertices);
    entry.bounds = mesh.CalculateBounds();
    ++entry.uploads;
}

void GlMeshCache::Free(GlMesh& entry) {
    if (entry.vao) glDeleteVertexArrays(1, &entry.vao);
    if (entry.vertexBuffer) glDeleteBuffers(1, &entry.vertexBuffer);
    if (entry.indexBuffer) glDeleteBuffers(1, &entry.indexBuffer);
    entry.vao = entry.vertexBuffer = entry.indexBuffer = 0;
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        GlMesh& entry = it->second;
        const bool gone = entry.dynamic ? !entry.usedSinceSweep : entry.owner.expired();
        if (gone) {
            Free(entry);
            it = entries_.erase(it);
        } else {
            entry.usedSinceSweep = false;
            ++it;
        }
    }
}

}  // namespace engine
