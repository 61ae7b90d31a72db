/*
 * Turns local-space control points into a table of world-space samples and answers evaluation,
 * projection and length queries from it. Setters that accept a change only mark the table stale;
 * the next query rebuilds it, so const calls may rewrite the mutable cache. Three measures recur:
 * a percent is a share of length_, a parameter u counts segments, and a sample index is u times
 * sampleRate_. Projection picks the nearest sample through the tree, then Refine searches the
 * curve around it. The private conversion and fill helpers neither refresh nor check the cache, so
 * callers run RequireCurve or EnsureCache first.
 */
#include "engine/spline/spline_computer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/math/vector.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Rounds of subdivision that refine a projection; each halves the stretch still in question.
constexpr int kRefineRounds = 4;

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

int MinimumPoints(bool closed) {
    return closed ? 3 : 2;
}

}  // namespace

// Checks the whole list before touching points_, so a throw leaves the old points and the cache
// state as they were. An empty list is accepted; evaluation then fails in RequireCurve.
void SplineComputer::SetPoints(std::vector<Point> points) {
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        if (!IsFinite(p.position) || !IsFinite(p.normal) || !std::isfinite(p.size)) {
            throw ArgumentError(
                fmt::format("SplineComputer on '{}': point {} is not finite", gameObject().name(), i));
        }
    }
    points_ = std::move(points);
    MarkDirty();
}

void SplineComputer::SetPoint(int index, const Point& point) {
    if (index < 0 || index >= static_cast<int>(points_.size())) {
        throw IndexError(fmt::format("SplineComputer on '{}' has no point {} ({} points)",
                                     gameObject().name(), index, points_.size()));
    }
    if (!IsFinite(point.position) || !IsFinite(point.normal) || !std::isfinite(point.size)) {
        throw ArgumentError(
            fmt::format("SplineComputer on '{}': point {} is not finite", gameObject().name(), index));
    }
    points_[static_cast<size_t>(index)] = point;
    MarkDirty();
}

void SplineComputer::SetType(Type type) {
    // Setting the value already held must not mark the cache stale: a rebuild would raise the
    // version and make users of the samples follow for nothing.
    if (type == type_) return;
    type_ = type;
    MarkDirty();
}

void SplineComputer::SetClosed(bool closed) {
    if (closed == closed_) return;
    closed_ = closed;
    MarkDirty();
}

void SplineComputer::SetSampleRate(int samplesPerSegment) {
    // The lower bound of 1 keeps the divisions by sampleRate_ valid and gives each segment at
    // least one step.
    if (samplesPerSegment < 1 || samplesPerSegment > kMaxSampleRate) {
        throw ArgumentError(fmt::format("SplineComputer on '{}': sample rate {} is outside 1..{}",
                                        gameObject().name(), samplesPerSegment, kMaxSampleRate));
    }
    if (samplesPerSegment == sampleRate_) return;
    sampleRate_ = samplesPerSegment;
    MarkDirty();
}

void SplineComputer::EnsureCache() const {
    const Mat4& localToWorld = transform().localToWorldMatrix();
    // Comparing the matrix by value catches any move of the object without a notification, and
    // several edits between two queries cost a single rebuild.
    if (dirty_ || localToWorld != builtMatrix_) BuildCache(localToWorld);
}

// Rebuilds in dependency order: curve, positions and raw tangents, repaired tangents, distances,
// ups, tree. The up builder reads finished tangents, and the tree must be built over the same
// positions_ later passed to its queries.
void SplineComputer::BuildCache(const Mat4& localToWorld) const {
    const int n = static_cast<int>(points_.size());
    // Normals need the inverse transpose to stay perpendicular under uneven scale. With scale (2,
    // 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0) and tangent (1, -1, 0) becomes (2, -1, 0); their
    // dot product is still 0.
    const Mat3 normalMatrix = glm::inverseTranspose(Mat3(localToWorld));
    curve_.type = type_;
    curve_.closed = closed_;
    curve_.positions.resize(static_cast<size_t>(n));
    curve_.sizes.resize(static_cast<size_t>(n));
    curve_.colors.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const Point& p = points_[static_cast<size_t>(k)];
        curve_.positions[static_cast<size_t>(k)] = Vec3(localToWorld * Vec4(p.position, 1.0f));
        curve_.sizes[static_cast<size_t>(k)] = p.size;
        curve_.colors[static_cast<size_t>(k)] = p.color;
    }
    curve_.Prepare();

    // Recorded before the early return below, so that a spline with too few points is not rebuilt
    // on every query. The version moves in that case too, which tells users that the samples are
    // gone.
    builtMatrix_ = localToWorld;
    dirty_ = false;
    ++version_;
    positions_.clear();
    tangents_.clear();
    ups_.clear();
    distances_.clear();
    length_ = 0.0;
    if (n < MinimumPoints(closed_)) {
        // Rebuilding over the empty list keeps the tree from holding boxes of samples that no
        // longer exist.
        tree_.Build(positions_);
        return;
    }

    // The extra sample closes the last segment: 3 segments at rate 10 give 31 samples, with u = 3
    // at index 30. On a closed spline that last sample lies at the same place as the first but has
    // its own distance.
    const int count = curve_.segmentCount() * sampleRate_ + 1;
    positions_.resize(static_cast<size_t>(count));
    tangents_.resize(static_cast<size_t>(count));
    distances_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double u = static_cast<double>(i) / sampleRate_;
        positions_[static_cast<size_t>(i)] = curve_.Position(u);
        tangents_[static_cast<size_t>(i)] = Vector3::Normalize(curve_.Derivative(u));
    }
    // Where the curve stands still (coincident points) the chord between the neighbours gives the
    // direction, else the nearest sample that has one.
    const int last = count - 1;
    // Works in place from the front, so the predecessor copied at the end of the step has already
    // been repaired. At either end the clamped neighbours leave a one-sided chord.
    for (int i = 0; i < count; ++i) {
        Vec3& t = tangents_[static_cast<size_t>(i)];
        if (t != Vector3::zero()) continue;
        t = Vector3::Normalize(positions_[static_cast<size_t>(std::min(i + 1, last))] -
                               positions_[static_cast<size_t>(std::max(i - 1, 0))]);
        if (t == Vector3::zero() && i > 0) t = tangents_[static_cast<size_t>(i - 1)];
    }
    // After the forward pass, zeros can remain only in a run at the very start; going backwards
    // fills that run from the first sample with a direction.
    for (int i = last - 1; i >= 0; --i) {
        if (tangents_[static_cast<size_t>(i)] == Vector3::zero()) {
            tangents_[static_cast<size_t>(i)] = tangents_[static_cast<size_t>(i + 1)];
        }
    }
    // A zero here means no sample has a direction, as when all points coincide. The object's own
    // forward stands in, or the plain forward axis if the object's scale flattens that to zero.
    if (tangents_[0] == Vector3::zero()) {
        Vec3 forward = Vector3::Normalize(Mat3(localToWorld) * Vector3::forward());
        if (forward == Vector3::zero()) forward = Vector3::forward();
        std::fill(tangents_.begin(), tangents_.end(), forward);
    }

    distances_[0] = 0.0;
    // Summed in double, with steps that are never negative, so the distances never decrease. The
    // binary searches in PercentToParameter and SampleRangeOf depend on that order.
    for (int i = 1; i < count; ++i) {
        const glm::dvec3 step = glm::dvec3(positions_[static_cast<size_t>(i)]) -
                                glm::dvec3(positions_[static_cast<size_t>(i - 1)]);
        distances_[static_cast<size_t>(i)] = distances_[static_cast<size_t>(i - 1)] + glm::length(step);
    }
    length_ = distances_.back();

    upKeys_.clear();
    for (int k = 0; k < n; ++k) {
        // Control point k sits at u = k, so its normal applies at sample k * sampleRate_: point 2
        // at rate 10 is sample 20. A zero normal stays zero through the matrix and so still means
        // that the point gives none.
        upKeys_.push_back({k * sampleRate_, normalMatrix * points_[static_cast<size_t>(k)].normal});
    }
    upBuilder_.Compute(positions_, tangents_, closed_, upKeys_, ups_);
    tree_.Build(positions_);
}

// Besides reporting too few points, this guarantees the two or more samples that the helpers rely
// on when they clamp an index to count - 2.
void SplineComputer::RequireCurve() const {
    EnsureCache();
    const int need = MinimumPoints(closed_);
    if (static_cast<int>(points_.size()) < need) {
        throw InvalidOperationError(
            fmt::format("SplineComputer on '{}' needs at least {} points{}, it has {}", gameObject().name(),
                        need, closed_ ? " when closed" : "", points_.size()));
    }
}

// Changes the caller's values in place. The NaN test has to come first, because NaN passes through
// clamp and makes from > to false. Infinite ends are accepted and clamp to 0 or 1, and equal ends
// form a valid, empty stretch.
void SplineComputer::CheckRange(double& from, double& to) const {
    if (std::isnan(from) || std::isnan(to)) {
        throw ArgumentError(
            fmt::format("SplineComputer on '{}': percent range is not a number", gameObject().name()));
    }
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (from > to) {
        throw ArgumentError(fmt::format("SplineComputer on '{}': percent range {}..{} runs backwards",
                                        gameObject().name(), from, to));
    }
}

// Finds the stretch of samples that holds the wanted distance and interpolates inside it. With
// distances 0, 2, 6 at rate 2, percent 0.5 is d = 3: i = 1, f = (3 - 2) / 4 = 0.25, so u = 1.25 /
// 2 = 0.625.
double SplineComputer::PercentToParameter(double percent) const {
    const int count = static_cast<int>(positions_.size());
    // The ends skip the search and so land exactly on 0 and the segment count. A spline without
    // length has no distances to search, so percents spread evenly over the parameter.
    if (length_ <= 0.0 || percent <= 0.0 || percent >= 1.0) return percent * curve_.segmentCount();
    const double d = percent * length_;
    int i =
        static_cast<int>(std::upper_bound(distances_.begin(), distances_.end(), d) - distances_.begin()) - 1;
    i = std::clamp(i, 0, count - 2);
    const double stretch = distances_[static_cast<size_t>(i + 1)] - distances_[static_cast<size_t>(i)];
    const double f =
        stretch > 0.0 ? std::clamp((d - distances_[static_cast<size_t>(i)]) / stretch, 0.0, 1.0) : 0.0;
    return (i + f) / sampleRate_;
}

double SplineComputer::ParameterToPercent(double u) const {
    const int count = static_cast<int>(positions_.size());
    if (length_ <= 0.0) return std::clamp(u / curve_.segmentCount(), 0.0, 1.0);
    const double x = u * sampleRate_;
    const int i = std::clamp(static_cast<int>(std::floor(x)), 0, count - 2);
    const double f = std::clamp(x - i, 0.0, 1.0);
    const double d0 = distances_[static_cast<size_t>(i)];
    const double d1 = distances_[static_cast<size_t>(i + 1)];
    return std::clamp((d0 + (d1 - d0) * f) / length_, 0.0, 1.0);
}

void SplineComputer::FillAtParameter(double u, SplineSample& result) const {
    FillAtParameter(u, curve_.Position(u), result);
}

// Leaves result.percent alone; callers set it. The direction comes from the curve itself, with the
// repaired sample tangents as fallback where the derivative vanishes.
void SplineComputer::FillAtParameter(double u, const Vec3& position, SplineSample& result) const {
    const int count = static_cast<int>(positions_.size());
    const double x = u * sampleRate_;
    // At the very end of the curve floor(x) is the last sample, which has no successor; the clamp
    // picks the stretch before it and f becomes 1.
    const int i = std::clamp(static_cast<int>(std::floor(x)), 0, count - 2);
    const float f = static_cast<float>(std::clamp(x - i, 0.0, 1.0));
    const size_t a = static_cast<size_t>(i);
    const size_t b = a + 1;

    result.position = position;
    Vec3 forward = Vector3::Normalize(curve_.Derivative(u));
    if (forward == Vector3::zero())
        forward = Vector3::Normalize(Vector3::LerpUnclamped(tangents_[a], tangents_[b], f));
    if (forward == Vector3::zero()) forward = tangents_[a];

    // A blend of two sample ups is generally neither unit length nor perpendicular to the exact
    // forward, so it is projected and normalized. If it cancels out or runs along forward, the up
    // of sample a is tried, then an arbitrary perpendicular.
    const Vec3 blend = Vector3::LerpUnclamped(ups_[a], ups_[b], f);
    Vec3 up = Vector3::Normalize(Vector3::ProjectOnPlane(blend, forward));
    if (up == Vector3::zero()) up = Vector3::Normalize(Vector3::ProjectOnPlane(ups_[a], forward));
    if (up == Vector3::zero()) up = Vector3::AnyPerpendicular(forward);

    result.forward = forward;
    result.up = up;
    result.right = Vector3::Cross(up, forward);
    curve_.Attributes(u, result.size, result.color);
}

SplineSample SplineComputer::Evaluate(double percent) const {
    SplineSample result;
    Evaluate(percent, result);
    return result;
}

void SplineComputer::Evaluate(double percent, SplineSample& result) const {
    RequireCurve();
    // Must precede the wrap: infinity minus its floor is NaN, which would reach the table search.
    if (!std::isfinite(percent)) {
        throw ArgumentError(
            fmt::format("SplineComputer on '{}': percent {} is not finite", gameObject().name(), percent));
    }
    if (closed_) {
        // Subtracting the floor wraps in both directions: 1.25 becomes 0.25 and -0.25 becomes
        // 0.75. Exactly 1 is left alone so that the end of a lap does not read as its start.
        if (percent < 0.0 || percent > 1.0) percent -= std::floor(percent);
    } else {
        percent = std::clamp(percent, 0.0, 1.0);
    }
    FillAtParameter(PercentToParameter(percent), result);
    result.percent = percent;
}

Vec3 SplineComputer::EvaluatePosition(double percent) const {
    SplineSample result;
    Evaluate(percent, result);
    return result.position;
}

void SplineComputer::Project(const Vec3& worldPosition, SplineSample& result, double from, double to) const {
    RequireCurve();
    CheckRange(from, to);
    if (!IsFinite(worldPosition)) {
        throw ArgumentError(
            fmt::format("SplineComputer on '{}': projected position is not finite", gameObject().name()));
    }
    int first = 0;
    int last = 0;
    SampleRangeOf(from, to, first, last);
    Refine(worldPosition, tree_.Nearest(positions_, worldPosition, first, last), result, from, to);
}

// The index is both hint and result: pass back what the last call stored. Any value is accepted,
// since a start outside the samples sends the search to the tree, and a throw leaves it unchanged.
void SplineComputer::ProjectNear(const Vec3& worldPosition, int& sampleIndex, SplineSample& result) const {
    RequireCurve();
    if (!IsFinite(worldPosition)) {
        throw ArgumentError(
            fmt::format("SplineComputer on '{}': projected position is not finite", gameObject().name()));
    }
    sampleIndex = tree_.NearestFrom(positions_, worldPosition, sampleIndex);
    Refine(worldPosition, sampleIndex, result, 0.0, 1.0);
}

SplineSample SplineComputer::Project(const Vec3& worldPosition, double from, double to) const {
    SplineSample result;
    Project(worldPosition, result, from, to);
    return result;
}

int SplineComputer::FindNearestSample(const Vec3& worldPosition, double from, double to) const {
    RequireCurve();
    CheckRange(from, to);
    int first = 0;
    int last = 0;
    SampleRangeOf(from, to, first, last);
    return tree_.Nearest(positions_, worldPosition, first, last);
}

void SplineComputer::ProjectFromSample(const Vec3& worldPosition, int sampleIndex, SplineSample& result,
                                       double from, double to) const {
    RequireCurve();
    CheckRange(from, to);
    const int count = static_cast<int>(positions_.size());
    // Checked after RequireCurve, because a rebuild may have changed the number of samples since
    // the caller obtained the index.
    if (sampleIndex < 0 || sampleIndex >= count) {
        throw IndexError(fmt::format("SplineComputer on '{}' has no sample {} ({} samples)",
                                     gameObject().name(), sampleIndex, count));
    }
    Refine(worldPosition, sampleIndex, result, from, to);
}

// Brackets the nearest point between the neighbours of the given sample, narrows the bracket by
// subdivision, then slides along the chords for the final parameter.
void SplineComputer::Refine(const Vec3& worldPosition, int sampleIndex, SplineSample& result, double from,
                            double to) const {
    const double segments = curve_.segmentCount();
    const double h = 1.0 / sampleRate_;
    // Over a closed spline's whole length the stretch may run across the seam; the curve is periodic.
    const bool acrossSeam = closed_ && from <= 0.0 && to >= 1.0;
    // Next to sample 0 this is negative. It stays so only across the seam; otherwise the clamp
    // below makes lo and c coincide, and the bracket is one-sided.
    double lo = (sampleIndex - 1) * h;
    double c = sampleIndex * h;
    double hi = (sampleIndex + 1) * h;
    if (!acrossSeam) {
        const double uFrom = PercentToParameter(from);
        const double uTo = PercentToParameter(to);
        lo = std::clamp(lo, uFrom, uTo);
        c = std::clamp(c, uFrom, uTo);
        hi = std::clamp(hi, uFrom, uTo);
    }

    const Vec3& q = worldPosition;
    // Each probe keeps the point it found: the chords and the last check reuse them.
    struct Probe {
        double u;
        float d;
        Vec3 at;
    };
    auto probe = [&](double u) {
        const Vec3 at = curve_.Position(u);
        return Probe{u, SqrDistance(q, at), at};
    };
    Probe pLo = probe(lo);
    Probe pC = probe(c);
    Probe pHi = probe(hi);
    // Each round probes the midpoints and keeps the best of five with its neighbours, halving the
    // spacing: at rate 10 it goes from 0.1 to 0.00625 in four rounds. When the best is at an edge,
    // pC and that end become the same probe.
    for (int round = 0; round < kRefineRounds; ++round) {
        const Probe grid[5] = {pLo, probe(0.5 * (pLo.u + pC.u)), pC, probe(0.5 * (pC.u + pHi.u)), pHi};
        int k = 0;
        for (int j = 1; j < 5; ++j) k = grid[j].d < grid[k].d ? j : k;
        pLo = grid[std::max(k - 1, 0)];
        pC = grid[k];
        pHi = grid[std::min(k + 1, 4)];
    }

    // The last step is the nearest point of the chords on either side, so that the answer moves
    // smoothly with the position instead of snapping between subdivision points.
    const Vec3 onC = pC.at;
    double bestU = pC.u;
    float bestD = pC.d;
    for (const Probe* end : {&pLo, &pHi}) {
        const Vec3 ab = end->at - onC;
        const float len2 = Vector3::Dot(ab, ab);
        // Coinciding probes give a zero chord, which would divide by zero.
        if (!(len2 > 0.0f)) continue;
        // Share of the way from pC to the end probe: with ab = (4, 0, 0) and q - onC = (1, 3, 0),
        // s = 4 / 16 = 0.25, and u moves a quarter of the way too.
        const float s = std::clamp(Vector3::Dot(q - onC, ab) / len2, 0.0f, 1.0f);
        const float d = SqrDistance(q, onC + ab * s);
        if (d < bestD) {
            bestD = d;
            bestU = pC.u + (end->u - pC.u) * s;
        }
    }
    Vec3 onBest = onC;
    if (bestU != pC.u) {
        onBest = curve_.Position(bestU);
        // The chord's nearest point is not on the curve, so the curve point at bestU may be
        // farther than the probe. Falling back to pC keeps the result no farther than the best
        // probe.
        if (SqrDistance(q, onBest) > pC.d) {
            bestU = pC.u;
            onBest = onC;
        }
    }

    const double found = bestU;
    if (closed_) {
        // Brings a parameter from before the seam back into the lap: with 4 segments, -0.05
        // becomes 3.95.
        bestU -= std::floor(bestU / segments) * segments;
    } else {
        bestU = std::clamp(bestU, 0.0, segments);
    }
    // Past the seam or an end the point is evaluated again at the parameter it was brought back to.
    FillAtParameter(bestU, bestU == found ? onBest : curve_.Position(bestU), result);
    result.percent = std::clamp(ParameterToPercent(bestU), from, to);
}

// Percents are shares of the length, so no table lookup is needed. It refreshes through
// EnsureCache instead of RequireCurve, so too few points give 0 rather than an exception.
double SplineComputer::CalculateLength(double from, double to) const {
    EnsureCache();
    CheckRange(from, to);
    return (to - from) * length_;
}

int SplineComputer::sampleCount() const {
    EnsureCache();
    return static_cast<int>(positions_.size());
}

void SplineComputer::GetSample(int index, SplineSample& result) const {
    // Has to come first: SamplePercent refreshes the cache and rejects a bad index before the
    // arrays are read.
    result.percent = SamplePercent(index);
    const size_t i = static_cast<size_t>(index);
    result.position = positions_[i];
    result.forward = tangents_[i];
    result.up = ups_[i];
    result.right = Vector3::Cross(ups_[i], tangents_[i]);
    curve_.Attributes(static_cast<double>(index) / sampleRate_, result.size, result.color);
}

double SplineComputer::SamplePercent(int index) const {
    EnsureCache();
    const int count = static_cast<int>(positions_.size());
    if (index < 0 || index >= count) {
        throw IndexError(fmt::format("SplineComputer on '{}' has no sample {} ({} samples)",
                                     gameObject().name(), index, count));
    }
    if (length_ > 0.0) return distances_[static_cast<size_t>(index)] / length_;
    // Without length the samples share one place, so their percents are spread evenly by index,
    // matching the zero-length case of ParameterToPercent.
    return count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
}

void SplineComputer::SampleRange(double from, double to, int& first, int& last) const {
    EnsureCache();
    CheckRange(from, to);
    SampleRangeOf(from, to, first, last);
}

// Widens the stretch outwards to whole samples. With distances 0, 2, 4, 6, 8, 10, the range
// 0.25..0.55 covers 2.5 to 5.5 and yields samples 1 to 3. Without samples it yields 0 and -1, an
// empty range.
void SplineComputer::SampleRangeOf(double from, double to, int& first, int& last) const {
    const int count = static_cast<int>(positions_.size());
    first = 0;
    last = count - 1;
    if (count == 0 || length_ <= 0.0 || (from <= 0.0 && to >= 1.0)) return;
    const double dFrom = from * length_;
    const double dTo = to * length_;
    // Among samples at equal distance, lower_bound takes the first for the start and upper_bound
    // below the last for the end, so coincident samples at either end stay in the range.
    first =
        static_cast<int>(std::lower_bound(distances_.begin(), distances_.end(), dFrom) - distances_.begin());
    first = std::min(first, count - 1);
    if (distances_[static_cast<size_t>(first)] > dFrom && first > 0) --first;
    last =
        static_cast<int>(std::upper_bound(distances_.begin(), distances_.end(), dTo) - distances_.begin()) -
        1;
    last = std::max(last, 0);
    if (distances_[static_cast<size_t>(last)] < dTo && last < count - 1) ++last;
}

uint32_t SplineComputer::version() const {
    // Refreshing before the read makes a pending change count at once; otherwise a caller
    // comparing versions would miss it until some other query.
    EnsureCache();
    return version_;
}

}  // namespace engine
