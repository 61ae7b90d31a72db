#pragma once
// GlMeshCache: the GPU copies of meshes (one vertex array with its vertex and index buffers each),
// keyed by the Mesh. A shared mesh is held by a weak_ptr, so that its copy goes once the last owner
// lets go; a mesh that changes in place (a dynamic source) is uploaded again when its revision moves,
// into the buffers it already has when they are large enough. Sweep frees what is gone: call it every
// few seconds, not every frame.
// A draw-only mesh's arrays are freed right after its upload: its entry is then the only copy of its
// data, kept while the mesh lives like any shared mesh's, and read back into the mesh when the cache
// ends first (its context must still be current then, as it must for freeing the buffers).
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/frame_view.h"
#include "engine/render/gl/gl_mesh_clusters.h"
#include "engine/render/mesh.h"

namespace engine {

// The vertex layout every mesh program reads; attributes 4..8 are the per-instance model matrix
// (four columns) and tint, set by the draw from the shared instance buffer.
enum GlMeshAttribute : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribUv = 2,
    kAttribColor = 3,
    kAttribModel0 = 4,  // ..7
    kAttribTint = 8,
};

struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    size_t vertexCapacity = 0;  // vertices the buffer holds
    size_t indexCapacity = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    MeshBounds bounds;
    std::vector<SubMesh> subMeshes;  // never empty once uploaded
    // A large static mesh's cells (see gl_mesh_clusters.h); empty, or one range per sub-mesh.
    std::vector<MeshCluster> clusters;
    std::vector<ClusterRange> clusterRanges;
    uint64_t revision = 0;
    std::weak_ptr<const Mesh> owner;  // empty for a dynamic source's mesh
    bool dynamic = false;
    bool usedSinceSweep = true;
    int uploads = 0;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy of a shared mesh, uploaded on first use and again when `revision` moves; a draw-only
    // mesh is released once uploaded. InvalidOperationError for a released mesh this cache has no
    // copy of at that revision.
    const GlMesh* Get(const std::shared_ptr<const Mesh>& mesh, uint64_t revision, FrameCounters& counters);
    // The GPU copy of a dynamic source's mesh: uploaded again when `revision` (or its size) moves.
    const GlMesh* GetDynamic(const Mesh& mesh, uint64_t revision, FrameCounters& counters);

    // Frees the copies of shared meshes whose owners are all gone, and of dynamic meshes not drawn
    // since the last sweep.
    void Sweep();

    size_t size() const { return entries_.size(); }
    // Null when the mesh has no copy.
    const GlMesh* Find(const Mesh* mesh) const;

private:
    void Upload(GlMesh& entry, const Mesh& mesh, FrameCounters& counters);
    static void Free(GlMesh& entry);

    std::unordered_map<const Mesh*, GlMesh> entries_;
    std::vector<uint8_t> staging_;
    size_t dynamicStagingBytes_ = 0;  // the most a changing mesh's upload has needed
};

}  // namespace engine
