#pragma once
// GlDrawList: the mesh items of one frame. Every enabled MeshRenderer of the DrawRegistry gives one
// item per sub-mesh with its slot's material, when its world bounds (the mesh's box moved by the
// model matrix) meet the view frustum; a clustered sub-mesh (gl_mesh_clusters.h) gives its cells in
// view instead, as a few index ranges. Sorted by pass (opaque, then transparent), then renderOrder;
// opaque items then by program, material and mesh (so that equal ones sit together and draw as one
// instanced call) and front to back, transparent ones back to front. Its vectors keep their room from
// frame to frame. The opaque runs of equal items are then ordered by their nearest item, so that
// what is near is drawn first and hides what is behind it before it costs any shading.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/render/gl/frame_view.h"
#include "engine/render/gl/gl_mesh_clusters.h"
#include "engine/render/mesh.h"

namespace engine {

class DrawRegistry;
class GlMeshCache;
class Material;
struct GlMesh;

// The six planes of a view-projection matrix (inside: dot(plane.xyz, p) + plane.w >= 0).
struct Frustum {
    std::array<Vec4, 6> planes{};
    static Frustum FromViewProjection(const Mat4& viewProjection);
    // Whether the box of centre c and half-extents e meets the frustum (conservatively).
    bool Intersects(Vec3 center, Vec3 extents) const;
};

// The box around a local box moved by a matrix.
MeshBounds TransformBounds(const MeshBounds& local, const Mat4& model);

// The mesh program variants; an untextured material skips the texture fetch, and only a lit
// double-sided one carries a second colour for its back faces.
enum class DrawProgram : uint8_t {
    Lit = 0,
    LitTextured = 1,
    Unlit = 2,
    UnlitTextured = 3,
    LitDoubleSided = 4,
    LitTexturedDoubleSided = 5,
};
inline constexpr int kDrawProgramCount = 6;

struct DrawItem {
    const GlMesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    int renderOrder = 0;
    DrawProgram program = DrawProgram::Lit;
    bool transparent = false;
    bool mirrored = false;  // a model matrix that turns the winding over (an odd number of negative scales)
    float depth = 0.0f;  // of the world bounds' centre along the camera's forward
    Mat4 model{1.0f};
    Color tint{1, 1, 1, 1};
};

// Items that one instanced draw can cover: same mesh, sub-mesh, material and winding.
inline bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material && a.indexStart == b.indexStart &&
           a.indexCount == b.indexCount && a.mirrored == b.mirrored;
}

class GlDrawList {
public:
    GlDrawList();

    // Gathers, culls and sorts. Uploads what the mesh cache lacks.
    void Build(const DrawRegistry& registry, const FrameView& view, GlMeshCache& meshes, FrameCounters& counters);

    const std::vector<DrawItem>& items() const { return items_; }
    // Indices into items() in drawing order; the transparent ones start at firstTransparent().
    const std::vector<uint32_t>& order() const { return order_; }
    size_t firstTransparent() const { return firstTransparent_; }

private:
    struct Run {
        uint32_t begin = 0, end = 0;  // in order_
        int renderOrder = 0;
        float depth = 0.0f;  // of its nearest item
    };
    void OrderOpaqueRunsFrontToBack();
    // The cells of a clustered sub-mesh in view, as at most kMaxClusterRanges items like `whole`.
    void AddVisibleClusters(const DrawItem& whole, const ClusterRange& range, const Frustum& frustum,
                            const FrameView& view, FrameCounters& counters);

    // Index ranges of the cells in view, merged where they touch in the buffer.
    struct Span {
        uint32_t start = 0, end = 0;
        MeshBounds bounds;  // in the world
    };
    static constexpr size_t kMaxClusterRanges = 6;

    std::vector<DrawItem> items_;
    std::vector<Run> runs_;
    std::vector<uint32_t> scratch_;
    std::vector<Span> spans_;
    std::vector<uint32_t> order_;
    size_t firstTransparent_ = 0;
};

}  // namespace engine
