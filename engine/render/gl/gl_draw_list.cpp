/*
 * Turns the registered mesh renderers into draw items for one camera view, and sorts indices to
 * them rather than the items. Build tests each renderer's world box against the frustum, then adds
 * an item per sub-mesh or hands a clustered one to AddVisibleClusters, which tests its cells in
 * the same way. OrderOpaqueRunsFrontToBack must come last, as it relies on the sorted order_ and
 * on firstTransparent_. Items point at meshes and materials without owning them, so the list must
 * not outlive either.
 */
#include "engine/render/gl/gl_draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/draw_registry.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

// Each plane is the fourth row plus or minus another: -w <= x becomes dot(r3 + r0, p) >= 0. For an
// identity matrix r3 + r0 is (1, 0, 0, 1), which means x >= -1.
Frustum Frustum::FromViewProjection(const Mat4& m) {
    // Rows of the matrix (GLM stores columns): clip-space -w <= x, y, z <= w.
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : f.planes) {
        const float length = glm::length(Vec3(p));
        // Unit normals make dot + w a distance in world units. A plane without a normal is left
        // alone, since dividing by zero would fill it with NaN.
        if (length > 0.0f) p /= length;
    }
    return f;
}

// Reach is the box's half-size along the plane's normal. With extents (1, 2, 3) and normal (0, 1,
// 0) it is 2: a centre 1.5 outside the plane is kept, one 2.5 outside is rejected. A box beyond a
// corner of the frustum can pass all six tests, which costs a draw but hides nothing.
bool Frustum::Intersects(Vec3 center, Vec3 extents) const {
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        const float reach = extents.x * std::fabs(n.x) + extents.y * std::fabs(n.y) + extents.z * std::fabs(n.z);
        if (glm::dot(n, center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

// Adds up the absolute matrix columns scaled by the half-extents, so the result encloses the
// turned box without visiting its eight corners. A quarter turn about y takes extents (1, 2, 3) to
// (3, 2, 1); angles between give a looser box.
MeshBounds TransformBounds(const MeshBounds& local, const Mat4& model) {
    const Vec3 center = Vec3(model * Vec4(local.center(), 1.0f));
    const Vec3 e = local.extents();
    Vec3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(Vec3(model[axis])) * e[axis];
    }
    return {center - extents, center + extents};
}

GlDrawList::GlDrawList() {
    items_.reserve(2048);
    order_.reserve(2048);
    runs_.reserve(1024);
    scratch_.reserve(2048);
    spans_.reserve(kClusterCellsAcross * kClusterCellsAcross);
}

// Moves whole runs, never single items, so equal items stay adjacent for instancing. Runs with
// depths {5, 20} and {2, 30} come out as 2, 30, 5, 20.
void GlDrawList::OrderOpaqueRunsFrontToBack() {
    runs_.clear();
    const auto end = static_cast<uint32_t>(firstTransparent_);
    for (uint32_t i = 0; i < end;) {
        const DrawItem& first = items_[order_[i]];
        uint32_t j = i + 1;
        while (j < end && SameBatch(items_[order_[j]], first)) ++j;
        // Within a run the items are sorted front to back already.
        runs_.push_back({i, j, first.renderOrder, first.depth});
        i = j;
    }
    std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
        if (a.renderOrder != b.renderOrder) return a.renderOrder < b.renderOrder;
        if (a.depth != b.depth) return a.depth < b.depth;
        // std::sort is not stable; the unique begin settles ties, so equal depths keep their
        // earlier order.
        return a.begin < b.begin;
    });
    // The runs are read from order_, so they are gathered elsewhere before being copied back. Only
    // the opaque front is overwritten; the transparent tail stays in place.
    scratch_.clear();
    for (const Run& run : runs_) scratch_.insert(scratch_.end(), order_.begin() + run.begin, order_.begin() + run.end);
    std::copy(scratch_.begin(), scratch_.end(), order_.begin());
}

// `whole` must not be an element of items_, because emplace_back may move them while it is still
// being read; Build passes a local. With no cell in view, nothing is added.
void GlDrawList::AddVisibleClusters(const DrawItem& whole, const ClusterRange& range, const Frustum& frustum,
                                    const FrameView& view, FrameCounters& counters) {
    spans_.clear();
    for (uint32_t c = range.first; c < range.first + range.count; ++c) {
        const MeshCluster& cluster = whole.mesh->clusters[c];
        const MeshBounds world = TransformBounds(cluster.bounds, whole.model);
        if (!frustum.Intersects(world.center(), world.extents())) {
            ++counters.clustersCulled;
            continue;
        }
        // Cells at 0-300 and 300-450 become one span 0-450. A culled cell between two visible ones
        // leaves a gap and starts a new span.
        if (!spans_.empty() && spans_.back().end == cluster.indexStart) {
            Span& last = spans_.back();
            last.end += cluster.indexCount;
            last.bounds.min = glm::min(last.bounds.min, world.min);
            last.bounds.max = glm::max(last.bounds.max, world.max);
        } else {
            spans_.push_back({cluster.indexStart, cluster.indexStart + cluster.indexCount, world});
        }
    }
    // Past a few ranges, a draw call costs more than the hidden cells between two ranges: the two
    // closest in the buffer become one until few are left.
    while (spans_.size() > kMaxClusterRanges) {
        // The unsigned gaps need spans in ascending buffer order. For 0-300, 600-900 and 960-1200
        // the gaps are 300 and 60, so the last two become 600-1200 and 60 hidden indices are
        // drawn.
        size_t closest = 0;
        for (size_t k = 1; k + 1 < spans_.size(); ++k) {
            if (spans_[k + 1].start - spans_[k].end < spans_[closest + 1].start - spans_[closest].end) closest = k;
        }
        Span& a = spans_[closest];
        const Span& b = spans_[closest + 1];
        a.end = b.end;
        a.bounds.min = glm::min(a.bounds.min, b.bounds.min);
        a.bounds.max = glm::max(a.bounds.max, b.bounds.max);
        spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
    }
    for (const Span& span : spans_) {
        DrawItem& item = items_.emplace_back(whole);
        item.indexStart = span.start;
        item.indexCount = span.end - span.start;
        // Depth comes from the span's own box, so parts of one large mesh can sort apart.
        item.depth = glm::dot(span.bounds.center() - view.cameraPosition, view.cameraForward);
    }
}

void GlDrawList::Build(const DrawRegistry& registry, const FrameView& view, GlMeshCache& meshes,
                       FrameCounters& counters) {
    items_.clear();
    order_.clear();
    firstTransparent_ = 0;
    if (!view.hasCamera) return;
    const Frustum frustum = Frustum::FromViewProjection(view.viewProjection);

    for (MeshRenderer* renderer : registry.meshRenderers()) {
        if (!renderer->isActiveAndEnabled() || renderer->materials().empty()) continue;
        uint64_t revision = 0;
        const Mesh* source = renderer->CurrentMesh(revision);
        if (!source) continue;
        // The bounds come from the cached mesh, so even a renderer out of view has its mesh
        // uploaded before it can be culled.
        const GlMesh* mesh = renderer->hasSource() ? meshes.GetDynamic(*source, revision, counters)
                                                   : meshes.Get(renderer->mesh, revision, counters);
        if (!mesh) continue;
        const Mat4& model = renderer->transform().localToWorldMatrix();
        const MeshBounds world = TransformBounds(mesh->bounds, model);
        const int subMeshes = static_cast<int>(mesh->subMeshes.size());
        const int slots = static_cast<int>(renderer->materials().size());
        if (!frustum.Intersects(world.center(), world.extents())) {
            // Same limit as the loop below: three sub-meshes with two materials count as two.
            counters.itemsCulled += std::min(subMeshes, slots);
            continue;
        }
        const float depth = glm::dot(world.center() - view.cameraPosition, view.cameraForward);
        const bool mirrored = glm::determinant(Mat3(model)) < 0.0f;
        for (int i = 0; i < subMeshes && i < slots; ++i) {
            const Material* material = renderer->materials()[static_cast<size_t>(i)].get();
            const SubMesh& sub = mesh->subMeshes[static_cast<size_t>(i)];
            // The sky is drawn behind everything by its own pass; particles by theirs.
            if (!material || sub.indexCount == 0 || material->shading == ShadingModel::Sky) continue;
            DrawItem item;
            item.mesh = mesh;
            item.material = material;
            item.indexStart = sub.indexStart;
            item.indexCount = sub.indexCount;
            item.renderOrder = material->renderOrder;
            const bool lit = material->shading == ShadingModel::Lit;
            const bool textured = material->mainTexture != nullptr;
            // These numbers must match DrawProgram: a lit, double-sided, textured material gives 4
            // + 1, LitTexturedDoubleSided. Unlit ones share family 2 whether double-sided or not.
            const int family = !lit ? 2 : material->doubleSided ? 4 : 0;
            item.program = static_cast<DrawProgram>(family + (textured ? 1 : 0));
            item.transparent = material->isTransparent();
            item.mirrored = mirrored;
            item.depth = depth;
            item.model = model;
            item.tint = renderer->tint;
            // A transparent sub-mesh keeps its triangles' blending order: drawn whole.
            const bool clustered = !item.transparent && static_cast<size_t>(i) < mesh->clusterRanges.size() &&
                                   mesh->clusterRanges[static_cast<size_t>(i)].count > 0;
            if (clustered) {
                AddVisibleClusters(item, mesh->clusterRanges[static_cast<size_t>(i)], frustum, view, counters);
            } else {
                items_.push_back(item);
            }
        }
    }
    counters.itemsVisible += static_cast<int>(items_.size());

    for (uint32_t i = 0; i < items_.size(); ++i) order_.push_back(i);
    const std::vector<DrawItem>& items = items_;
    // Each key decides only when it differs, and the item index breaks full ties, which keeps the
    // order strict and repeatable. SameBatch items must end up adjacent here, or they split into
    // several runs.
    std::sort(order_.begin(), order_.end(), [&items](uint32_t ia, uint32_t ib) {
        const DrawItem& a = items[ia];
        const DrawItem& b = items[ib];
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.renderOrder != b.renderOrder) return a.renderOrder < b.renderOrder;
        if (a.transparent) {
            if (a.depth != b.depth) return a.depth > b.depth;
        } else {
            if (a.program != b.program) return a.program < b.program;
            // The built-in < on unrelated pointers has no specified order; std::less guarantees a
            // total one.
            if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
            if (a.mesh != b.mesh) return std::less<const GlMesh*>()(a.mesh, b.mesh);
            if (a.indexStart != b.indexStart) return a.indexStart < b.indexStart;
            if (a.mirrored != b.mirrored) return b.mirrored;
            if (a.depth != b.depth) return a.depth < b.depth;
        }
        return ia < ib;
    });
    // With no transparent item this equals order_.size().
    firstTransparent_ = static_cast<size_t>(
        std::find_if(order_.begin(), order_.end(), [&items](uint32_t i) { return items[i].transparent; }) -
        order_.begin());
    OrderOpaqueRunsFrontToBack();
}

}  // namespace engine
