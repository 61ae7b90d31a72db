#pragma once
// SplineComputer: a spline through designer-set control points, the centre line of a track or a map's
// path. The race projects positions onto it and reads samples along it.
//
// The control points are in the local space of the object that carries the computer; the spline is
// evaluated through its Transform, so moving, turning or scaling the object moves the spline, and every
// sample, projection and length is in world space.
//
// The spline is cached as samples: `sampleRate` per segment at even steps of the curve's parameter,
// each with its position, tangent, up direction and distance from the start. The cache is rebuilt on
// the first query after the points, type, closure, sample rate or the object's world pose changed, never
// otherwise. A percent is a share of the length along those samples: 0.5 is half way, and percents
// between two samples map linearly onto that stretch of the curve.
//
// Up directions follow the control points' normals where they give one (a banked curve is a tilted
// normal); between them, and wherever a point's normal is zero, the up is carried along with the least
// possible turn, so it stays continuous over hills and hairpins and never flips. The default normal is
// world up, which keeps a road level across.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/spline/sample_tree.h"
#include "engine/spline/spline_curve.h"
#include "engine/spline/spline_frames.h"
#include "engine/spline/spline_sample.h"

namespace engine {

class SplineComputer : public Behaviour {
public:
    using Type = SplineType;

    struct Point {
        Vec3 position{0.0f};
        Vec3 normal{0.0f, 1.0f, 0.0f};
        float size = 1.0f;
        Color color = Color::white();
    };

    static constexpr int kDefaultSampleRate = 10;
    static constexpr int kMaxSampleRate = 1000;

    const std::vector<Point>& points() const { return points_; }
    // Positions, normals and sizes must be finite (ArgumentError naming the point otherwise).
    void SetPoints(std::vector<Point> points);
    void SetPoint(int index, const Point& point);  // IndexError outside the points

    Type type() const { return type_; }
    void SetType(Type type);
    bool isClosed() const { return closed_; }
    // A closed spline joins its last point back to its first and needs at least three points.
    void SetClosed(bool closed);
    int sampleRate() const { return sampleRate_; }
    void SetSampleRate(int samplesPerSegment);  // 1..kMaxSampleRate, ArgumentError otherwise

    // Evaluation needs at least two points (three when closed): InvalidOperationError otherwise. A
    // percent is clamped to 0..1 on an open spline and wraps on a closed one (1.25 is 0.25; 1 itself
    // stays 1, at the same place as 0). A percent that is not a number throws ArgumentError.
    SplineSample Evaluate(double percent) const;
    void Evaluate(double percent, SplineSample& result) const;
    Vec3 EvaluatePosition(double percent) const;

    // The nearest point of the spline to `worldPosition` between percents `from` and `to` (clamped to
    // 0..1, from <= to, else ArgumentError): the nearest cached sample of the stretch, refined by four
    // rounds of subdivision over the segments on either side of it. The sample is found through a box
    // hierarchy and is always the one an exhaustive search finds (see FindNearestSample). A closed
    // spline searched over its whole length is searched across its seam. Never allocates.
    void Project(const Vec3& worldPosition, SplineSample& result, double from = 0.0, double to = 1.0) const;
    SplineSample Project(const Vec3& worldPosition, double from = 0.0, double to = 1.0) const;

    // Project over the whole spline for a point that moves a little between calls, such as a car: the
    // search starts at `sampleIndex`, the nearest sample of the previous call (or -1), and walks along the
    // spline; it falls back to the hierarchy when the point has jumped or the walk cannot prove its
    // answer. The result is exactly Project(worldPosition, result); `sampleIndex` is set to its sample.
    void ProjectNear(const Vec3& worldPosition, int& sampleIndex, SplineSample& result) const;

    // Length in world units between two percents (clamped; from <= to); 0 with fewer than two points.
    double CalculateLength(double from = 0.0, double to = 1.0) const;

    // The cached samples. A stretch [from, to] is served by the samples from the last one at or before
    // `from` to the first one at or after `to`; Project searches exactly those.
    int sampleCount() const;
    void GetSample(int index, SplineSample& result) const;  // IndexError outside the samples
    double SamplePercent(int index) const;                  // IndexError outside the samples
    void SampleRange(double from, double to, int& first, int& last) const;
    // The sample Project starts from, found through the hierarchy; and the refinement Project applies
    // around a given sample. Project(p, r, from, to) is exactly
    // ProjectFromSample(p, FindNearestSample(p, from, to), r, from, to).
    int FindNearestSample(const Vec3& worldPosition, double from = 0.0, double to = 1.0) const;
    void ProjectFromSample(const Vec3& worldPosition, int sampleIndex, SplineSample& result,
                           double from = 0.0, double to = 1.0) const;

    // Moves on every time the cached samples are rebuilt, so that users of the samples (a path mesh,
    // a positioner) can tell when to follow. Reading it brings the cache up to date.
    uint32_t version() const;
    // Brings the cache up to date now (a level can pay the build at load rather than on the first
    // query of the race).
    void Rebuild() const { EnsureCache(); }

private:
    void MarkDirty() { dirty_ = true; }
    void EnsureCache() const;
    void BuildCache(const Mat4& localToWorld) const;
    void RequireCurve() const;
    void CheckRange(double& from, double& to) const;
    void SampleRangeOf(double from, double to, int& first, int& last) const;
    void Refine(const Vec3& worldPosition, int sampleIndex, SplineSample& result, double from,
                double to) const;
    double PercentToParameter(double percent) const;
    double ParameterToPercent(double u) const;
    // Fills everything but the percent from the curve at parameter u.
    void FillAtParameter(double u, SplineSample& result) const;
    // The same with the curve's point at u already known.
    void FillAtParameter(double u, const Vec3& position, SplineSample& result) const;

    std::vector<Point> points_;
    Type type_ = Type::CatmullRom;
    bool closed_ = false;
    int sampleRate_ = kDefaultSampleRate;

    // The cache, in world space.
    mutable bool dirty_ = true;
    mutable Mat4 builtMatrix_{1.0f};
    mutable uint32_t version_ = 0;
    mutable SplineCurve curve_;
    mutable std::vector<Vec3> positions_;
    mutable std::vector<Vec3> tangents_;
    mutable std::vector<Vec3> ups_;
    mutable std::vector<double> distances_;
    mutable double length_ = 0.0;
    mutable SampleTree tree_;
    mutable std::vector<SplineUpKey> upKeys_;
    mutable SplineUpBuilder upBuilder_;
};

}  // namespace engine
