/*
 * Builds the ribbon or slab mesh lazily. Setters store a value and mark the mesh dirty; mesh()
 * asks IsStale, which also compares the spline and the object's matrix with those of the last
 * build, and calls Rebuild when they differ. Rebuild gathers the percents that need a row,
 * evaluates the spline at each, and lets AddRow append the vertices and AddFaces join them to the
 * row before.
 */
#include "engine/spline/path_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/math/vector.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Vertices per row: the flat ribbon's two, or the slab's four faces of two each.
constexpr size_t kFlatRow = 2;
// Each corner of the cross-section appears twice, so that the two faces meeting there keep their
// own normals.
constexpr size_t kSlabRow = 8;

// NaN is tested by itself because from > to is false for it. An empty range, from == to, passes
// and has weight 0 everywhere.
void CheckKey(const PathGenerator& generator, const PathColorKey& key) {
    if (std::isnan(key.from) || std::isnan(key.to) || key.from > key.to) {
        throw ArgumentError(
            fmt::format("PathGenerator on '{}': colour key range {}..{} is not a forward range",
                        generator.gameObject().name(), key.from, key.to));
    }
}

}  // namespace

// Null is accepted here; the next mesh() then throws from Rebuild.
void PathGenerator::SetSpline(SplineComputer* spline) {
    spline_ = spline;
    dirty_ = true;
}

void PathGenerator::SetWidth(float width) {
    if (!std::isfinite(width) || width < 0.0f) {
        throw ArgumentError(fmt::format("PathGenerator on '{}': width {} must be finite and not negative",
                                        gameObject().name(), width));
    }
    width_ = width;
    dirty_ = true;
}

void PathGenerator::SetThickness(float thickness) {
    if (!std::isfinite(thickness) || thickness < 0.0f) {
        throw ArgumentError(fmt::format("PathGenerator on '{}': thickness {} must be finite and not negative",
                                        gameObject().name(), thickness));
    }
    thickness_ = thickness;
    dirty_ = true;
}

void PathGenerator::SetClipRange(double from, double to) {
    if (std::isnan(from) || std::isnan(to)) {
        throw ArgumentError(
            fmt::format("PathGenerator on '{}': clip range is not a number", gameObject().name()));
    }
    // Clamping comes before the order check, so 1.2..1.3 becomes the empty range 1..1.
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (from > to) {
        throw ArgumentError(fmt::format("PathGenerator on '{}': clip range {}..{} runs backwards",
                                        gameObject().name(), from, to));
    }
    // Setting the same range again causes no rebuild and leaves the mesh version alone.
    if (from == clipFrom_ && to == clipTo_) return;
    clipFrom_ = from;
    clipTo_ = to;
    dirty_ = true;
}

void PathGenerator::SetColor(Color color) {
    color_ = color;
    dirty_ = true;
}

void PathGenerator::SetUvScale(Vec2 scale) {
    uvScale_ = scale;
    dirty_ = true;
}

// The index returned is also the key's place in the blending order, and it holds until
// ClearColorKeys.
int PathGenerator::AddColorKey(PathColorKey key) {
    CheckKey(*this, key);
    colorKeys_.push_back(std::move(key));
    dirty_ = true;
    return static_cast<int>(colorKeys_.size()) - 1;
}

void PathGenerator::SetColorKey(int index, PathColorKey key) {
    if (index < 0 || index >= static_cast<int>(colorKeys_.size())) {
        throw IndexError(fmt::format("PathGenerator on '{}' has no colour key {} ({} keys)",
                                     gameObject().name(), index, colorKeys_.size()));
    }
    CheckKey(*this, key);
    colorKeys_[static_cast<size_t>(index)] = std::move(key);
    dirty_ = true;
}

void PathGenerator::ClearColorKeys() {
    colorKeys_.clear();
    dirty_ = true;
}

bool PathGenerator::IsStale() const {
    // The id is compared as well as the version, since two splines can have equal version numbers.
    if (dirty_ || spline_.Id() != builtSpline_) return true;
    const SplineComputer* spline = spline_.Get();
    // A spline that is gone counts as stale, so that mesh() reaches the exception in Rebuild
    // instead of returning the old mesh.
    if (!spline || spline->version() != builtSplineVersion_) return true;
    return transform().localToWorldMatrix() != builtMatrix_;
}

const Mesh& PathGenerator::mesh() {
    if (IsStale()) Rebuild();
    return mesh_;
}

void PathGenerator::Rebuild() {
    const SplineComputer* spline = spline_.Get();
    if (!spline) {
        throw NullReferenceError(fmt::format("PathGenerator on '{}' has no spline", gameObject().name()));
    }
    const Mat4& localToWorld = transform().localToWorldMatrix();
    // Recorded before the early return below, so that an empty mesh also counts as built and gets
    // a new version. The exception above leaves the previous state untouched.
    builtSpline_ = spline_.Id();
    builtSplineVersion_ = spline->version();
    builtMatrix_ = localToWorld;
    dirty_ = false;
    ++meshVersion_;
    mesh_.Clear();

    const int minimum = spline->isClosed() ? 3 : 2;
    if (static_cast<int>(spline->points().size()) < minimum || !(clipTo_ > clipFrom_)) return;

    const int samples = spline->sampleCount();
    // The most rows there can be: every sample, two clip ends and four edges per key, so 100
    // samples and one key give 106.
    const size_t maxRows = static_cast<size_t>(samples) + 2 + 4 * colorKeys_.size();
    rows_.clear();
    rows_.reserve(maxRows);
    rows_.push_back(clipFrom_);
    for (int i = 0; i < samples; ++i) {
        const double p = spline->SamplePercent(i);
        // Strict on both sides, because the clip ends are added on their own.
        if (p > clipFrom_ && p < clipTo_) rows_.push_back(p);
    }
    for (const PathColorKey& key : colorKeys_) {
        double edges[4];
        key.Edges(edges);
        for (double p : edges) {
            if (p > clipFrom_ && p < clipTo_) rows_.push_back(p);
        }
    }
    rows_.push_back(clipTo_);
    // Percents can coincide: a key with both centre marks at 0.5 gives its middle twice. A
    // repeated row would make faces of no length.
    std::sort(rows_.begin(), rows_.end());
    rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());

    // Capacity for the whole spline, so that a growing clip range does not reallocate on the way.
    const size_t perRow = thickness_ > 0.0f ? kSlabRow : kFlatRow;
    mesh_.positions.reserve(maxRows * perRow);
    mesh_.normals.reserve(maxRows * perRow);
    mesh_.uvs.reserve(maxRows * perRow);
    mesh_.colors.reserve(maxRows * perRow);
    // Each pair of vertices in a row starts one quad of six indices, so three per vertex: 6 for a
    // flat row, 24 for a slab row.
    mesh_.indices.reserve(maxRows * perRow * 3);

    const Mat4 worldToLocal = glm::inverse(localToWorld);
    // Normals need the inverse transpose of the matrix that moves positions. That one is
    // worldToLocal, so its inverse transpose is the transpose of localToWorld, which keeps normals
    // upright on the surface under uneven scale.
    const Mat3 normalToLocal = glm::transpose(Mat3(localToWorld));
    // Taken without regard to the clip range: at length 40, the row at 0.25 has distance 10
    // however much is drawn.
    const double length = spline->CalculateLength();
    SplineSample sample;
    for (size_t r = 0; r < rows_.size(); ++r) {
        spline->Evaluate(rows_[r], sample);
        const uint32_t start = static_cast<uint32_t>(mesh_.positions.size());
        AddRow(sample, rows_[r] * length, worldToLocal, normalToLocal);
        // The first row has nothing to join to. The previous row starts exactly perRow vertices
        // back, so AddRow must append that many each time.
        if (r > 0) AddFaces(start - static_cast<uint32_t>(perRow), start);
    }
}

Color PathGenerator::RowColor(const SplineSample& sample) const {
    Color c = color_ * sample.color;
    // Each key blends over the result of those before it, so where two keys have full weight the
    // later one shows.
    for (const PathColorKey& key : colorKeys_) c = key.Apply(c, sample.percent);
    return c;
}

void PathGenerator::AddRow(const SplineSample& sample, double distance, const Mat4& worldToLocal,
                           const Mat3& normalToLocal) {
    const Color c = RowColor(sample);
    const float v = static_cast<float>(distance) * uvScale_.y;
    auto put = [&](const Vec3& position, const Vec3& normal, float u) {
        mesh_.positions.push_back(Vec3(worldToLocal * Vec4(position, 1.0f)));
        mesh_.normals.push_back(Vector3::Normalize(normalToLocal * normal));
        mesh_.uvs.push_back(Vec2(u * uvScale_.x, v));
        mesh_.colors.push_back(c);
    };
    // Half the width to either side: width 4 at sample size 1.5 reaches 3 each way.
    const Vec3 halfAcross = sample.right * (0.5f * width_ * sample.size);
    const Vec3 left = sample.position - halfAcross;
    const Vec3 right = sample.position + halfAcross;
    put(left, sample.up, 0.0f);
    put(right, sample.up, 1.0f);
    // This must agree with the choice of perRow in Rebuild: two vertices without thickness, eight
    // with it.
    if (thickness_ <= 0.0f) return;

    // The cross-section is walked one way round (surface, right wall, underside, left wall), so that
    // one winding rule faces every face outward.
    const Vec3 down = sample.up * -thickness_;
    put(right, sample.right, 0.0f);
    put(right + down, sample.right, 1.0f);
    put(right + down, -sample.up, 0.0f);
    put(left + down, -sample.up, 1.0f);
    put(left + down, -sample.right, 0.0f);
    put(left, -sample.right, 1.0f);
}

// Joins pair f of one row to pair f of the next; vertices of different pairs are never joined
// within a row. Flat rows starting at 0 and 2 give the triangles 0, 2, 3 and 0, 3, 1.
void PathGenerator::AddFaces(uint32_t rowStart, uint32_t nextRowStart) {
    const uint32_t faces = (nextRowStart - rowStart) / 2;
    for (uint32_t f = 0; f < faces; ++f) {
        const uint32_t a0 = rowStart + 2 * f;
        const uint32_t b0 = a0 + 1;
        const uint32_t a1 = nextRowStart + 2 * f;
        const uint32_t b1 = a1 + 1;
        // Clockwise seen from the face's outside.
        mesh_.indices.insert(mesh_.indices.end(), {a0, a1, b1, a0, b1, b0});
    }
}

}  // namespace engine
