/*
 * Holds the projection of a point onto a spline, and SampleTree's nearest-sample search, to slower
 * answers worked out in the tests. Projection is checked in two stages: the nearest sample against
 * a plain scan, then the refined point against ProjectFromSample started at the scan's index, so a
 * failure shows which stage went wrong. Seeded random queries do this with and without a percent
 * range. The other tests place their points by hand or compare with a dense walk of the curve, for
 * ties, round trips, coarse sampling, loop seams and refused input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/errors.h"
#include "engine/core/random.h"
#include "engine/spline/sample_tree.h"
#include "engine/spline/spline_computer.h"
#include "spline_test_support.h"

namespace engine::testing {
namespace {

// Both results should come from the same refinement of the same sample, so no tolerance is
// allowed. Comparing the vectors as bytes even tells 0.0 from -0.0, which == would let through.
bool SameBits(const SplineSample& a, const SplineSample& b) {
    return std::memcmp(&a.position, &b.position, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.forward, &b.forward, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.up, &b.up, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.right, &b.right, sizeof(Vec3)) == 0 && a.size == b.size && a.color == b.color &&
           a.percent == b.percent;
}

// Entry i is the position of sample i, so an index found by scanning this list can be compared
// with FindNearestSample and handed to ProjectFromSample unchanged.
std::vector<Vec3> SamplePositions(const SplineComputer& spline) {
    std::vector<Vec3> out;
    SplineSample s;
    for (int i = 0; i < spline.sampleCount(); ++i) {
        spline.GetSample(i, s);
        out.push_back(s.position);
    }
    return out;
}

// Around the track: near the road, above and below it, and now and then far away.
Vec3 PointAround(const SplineComputer& spline, Rng& rng) {
    const SplineSample s = spline.Evaluate(rng.value());
    // About one query in twenty lands 100 to 2000 away, where many samples are almost equally far
    // and a search has little to tell them apart by.
    if (rng.value() < 0.05f) return s.position + rng.onUnitSphere() * rng.Range(100.0f, 2000.0f);
    return s.position + s.right * rng.Range(-30.0f, 30.0f) + s.up * rng.Range(-5.0f, 12.0f) +
           s.forward * rng.Range(-10.0f, 10.0f);
}

class SplineProjectTest : public SplineTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(SplineProjectTest, EqualsTheExhaustiveSearchOfTheSamplesOnEveryTrack) {
    for (const Track& track : ShippedStyleTracks()) {
        SCOPED_TRACE(track.name);
        SplineComputer& spline = MakeSpline(track);
        const std::vector<Vec3> positions = SamplePositions(spline);
        Rng rng(GetParam());
        SplineSample fast;
        SplineSample reference;
        for (int n = 0; n < 1500; ++n) {
            const Vec3 q = PointAround(spline, rng);
            const int nearest =
                SampleTree::NearestByScan(positions, q, 0, static_cast<int>(positions.size()) - 1);
            ASSERT_EQ(spline.FindNearestSample(q), nearest) << "query " << n;
            spline.Project(q, fast);
            spline.ProjectFromSample(q, nearest, reference);
            ASSERT_TRUE(SameBits(fast, reference)) << "query " << n;
            // The small allowance covers float rounding when the nearest sample is already the
            // best point and refining gains nothing.
            ASSERT_LE(Vector3::Distance(q, fast.position),
                      Vector3::Distance(q, positions[static_cast<size_t>(nearest)]) + 1e-4f)
                << "refining never ends farther than the nearest sample";
        }
    }
}

TEST_P(SplineProjectTest, EqualsTheExhaustiveSearchWithinARange) {
    for (const Track& track : ShippedStyleTracks()) {
        SCOPED_TRACE(track.name);
        SplineComputer& spline = MakeSpline(track);
        const std::vector<Vec3> positions = SamplePositions(spline);
        Rng rng(GetParam() + 100);
        SplineSample fast;
        SplineSample reference;
        for (int n = 0; n < 1000; ++n) {
            double from = rng.value();
            double to = rng.value();
            if (from > to) std::swap(from, to);
            // Every tenth range shrinks to a thousandth of its width: 0.2 to 0.7 becomes 0.2 to
            // 0.2005, so both ends can fall between the same two samples.
            if (n % 10 == 0) to = from + (to - from) * 1e-3;  // narrower than a sample spacing
            const Vec3 q = PointAround(spline, rng);
            int first = 0;
            int last = 0;
            // The samples returned bracket the range, with first at or before from and last at or
            // after to. The nearest of them may therefore lie just outside the range, and the
            // refinement must be given from and to as well to end inside it.
            spline.SampleRange(from, to, first, last);
            ASSERT_LE(spline.SamplePercent(first), from);
            ASSERT_GE(spline.SamplePercent(last), to);
            const int nearest = SampleTree::NearestByScan(positions, q, first, last);
            ASSERT_EQ(spline.FindNearestSample(q, from, to), nearest) << "query " << n;
            spline.Project(q, fast, from, to);
            spline.ProjectFromSample(q, nearest, reference, from, to);
            ASSERT_TRUE(SameBits(fast, reference)) << "query " << n;
            ASSERT_GE(fast.percent, from);
            ASSERT_LE(fast.percent, to);
            // Guards against limiting the percent to the range while leaving the position where it
            // was, or the other way round.
            ASSERT_LT(Vector3::Distance(fast.position, spline.EvaluatePosition(fast.percent)), 1e-3f)
                << "the point found is the point at its percent, query " << n;
        }
    }
}

// The parameter is the random seed. The range test adds 100 to it, so its queries are drawn from
// other seeds than those of the whole-track test.
INSTANTIATE_TEST_SUITE_P(Seeds, SplineProjectTest, ::testing::Values(1u, 2u, 3u));

using SplineProjectionTest = SplineTest;

TEST_F(SplineProjectionTest, TheTreeBreaksTiesTowardTheLowestIndexAsTheScanDoes) {
    // All samples coincide at (1, 2, 3) except 40 and 70, which coincide at the origin, so each
    // query below has several equally near samples and only the tie rule decides.
    std::vector<Vec3> positions(100, Vec3(1, 2, 3));
    positions[40] = Vec3(0, 0, 0);
    positions[70] = Vec3(0, 0, 0);
    SampleTree tree;
    tree.Build(positions);
    EXPECT_EQ(tree.Nearest(positions, Vec3(0.1f, 0, 0), 0, 99), 40);
    // Starting at 41 shuts out sample 40, so its twin 70 must win; a tie is settled among the
    // samples in the range, not over the whole list.
    EXPECT_EQ(tree.Nearest(positions, Vec3(0.1f, 0, 0), 41, 99), 70);
    EXPECT_EQ(tree.Nearest(positions, Vec3(5, 5, 5), 0, 99), 0);
    EXPECT_EQ(tree.Nearest(positions, Vec3(5, 5, 5), 71, 99), 71);
    // First beyond last is an empty range, answered with -1 rather than an error.
    EXPECT_EQ(tree.Nearest(positions, Vec3(0), 50, 49), -1);

    Rng rng(9);
    std::vector<Vec3> cloud(1000);
    for (Vec3& p : cloud) p = Vec3(rng.Range(0, 20), rng.Range(0, 4), rng.Range(0, 20));
    // Copying random entries over others plants exact duplicates, so ties also turn up at
    // unplanned places in the tree.
    for (int i = 0; i < 200; ++i)
        cloud[static_cast<size_t>(rng.Range(0, 1000))] = cloud[static_cast<size_t>(rng.Range(0, 1000))];
    tree.Build(cloud);
    for (int n = 0; n < 2000; ++n) {
        const Vec3 q(std::round(rng.Range(-5, 25)), std::round(rng.Range(-2, 6)),
                     std::round(rng.Range(-5, 25)));
        const int a = rng.Range(0, 1000);
        const int b = rng.Range(0, 1000);
        ASSERT_EQ(tree.Nearest(cloud, q, std::min(a, b), std::max(a, b)),
                  SampleTree::NearestByScan(cloud, q, std::min(a, b), std::max(a, b)));
    }
}

TEST_F(SplineProjectionTest, APointOnOrBesideTheRoadProjectsBackToItsPercent) {
    for (const Track& track : {HillsTrack(), BankedSTrack(), LongTrack()}) {
        SCOPED_TRACE(track.name);
        SplineComputer& spline = MakeSpline(track);
        const double length = spline.CalculateLength();
        for (int i = 0; i <= 300; ++i) {
            const double p = i / 300.0;
            const SplineSample on = spline.Evaluate(p);
            const SplineSample back = spline.Project(on.position);
            // Multiplying by the length turns a percent error into a distance along the track, so
            // one tolerance suits tracks of different lengths: 0.02 on a 3 km course is less than
            // 0.00001 in percent.
            ASSERT_NEAR(back.percent * length, p * length, 0.02) << "percent " << p;
            ASSERT_LT(Vector3::Distance(back.position, on.position), 0.02f);

            // The offset runs along right and up, square to the direction of travel, so the
            // nearest point of the road stays about where it was and the percent should hardly
            // change.
            const SplineSample beside = spline.Project(on.position + on.right * 4.0f + on.up * 0.5f);
            ASSERT_NEAR(beside.percent * length, p * length, 0.1) << "percent " << p;
            ASSERT_NEAR(Vector3::Distance(beside.position, on.position), 0.0f, 0.1f);
        }
    }
}

TEST_F(SplineProjectionTest, RefinementFindsTheNearestPointOfTheCurveNotOfTheSampleChords) {
    // Two samples per segment round the hairpins: the chords between samples cut the bends by a
    // third of a metre, the subdivision must not.
    SplineComputer& spline = MakeSpline(HairpinTrack(), 2);
    Rng rng(4);
    for (int n = 0; n < 200; ++n) {
        const double p = rng.Range(0.3f, 0.7f);
        const SplineSample on = spline.Evaluate(p);
        const Vec3 q = on.position + on.right * rng.Range(-6.0f, 6.0f) + on.up * rng.Range(0.0f, 2.0f);
        float nearest = INFINITY;
        // The reference walks 4001 points of the curve from p - 0.05 to p + 0.05. With p between
        // 0.3 and 0.7 that window never reaches an end of the track.
        for (int i = -2000; i <= 2000; ++i) {
            nearest = std::min(nearest, Vector3::Distance(q, spline.EvaluatePosition(p + i * 0.05 / 2000)));
        }
        ASSERT_NEAR(Vector3::Distance(q, spline.Project(q).position), nearest, 0.005f) << "query " << n;
    }
}

TEST_F(SplineProjectionTest, ProjectionMovesSteadilyAlongTheTrack) {
    SplineComputer& spline = MakeSpline(HairpinTrack());
    double previous = -1.0;
    for (int i = 0; i <= 2000; ++i) {
        const SplineSample on = spline.Evaluate(i / 2000.0);
        // An offset of 2 is well inside the bend radius of 20, so the moving point never crosses
        // the centre of a hairpin and its projection has no cause to run backwards. Equal percents
        // in a row are accepted.
        const double percent = spline.Project(on.position + on.right * 2.0f).percent;
        ASSERT_GE(percent, previous) << i;
        previous = percent;
    }
}

TEST_F(SplineProjectionTest, AClosedLoopIsSearchedAcrossItsSeam) {
    SplineComputer& spline = MakeSpline(LoopTrack());
    // These two points are close neighbours in space but at opposite ends of the percent scale, so
    // a search that mishandled the seam would return a percent almost 1 away.
    const SplineSample beforeSeam = spline.Evaluate(0.9995);
    const SplineSample afterSeam = spline.Evaluate(0.0005);
    EXPECT_NEAR(spline.Project(beforeSeam.position + beforeSeam.right).percent, 0.9995, 1e-4);
    EXPECT_NEAR(spline.Project(afterSeam.position + afterSeam.right).percent, 0.0005, 1e-4);
    // Restricted to a stretch, the seam is an end like any other.
    EXPECT_EQ(spline.Project(beforeSeam.position, 0.0, 0.5).percent, 0.0);
}

TEST_F(SplineProjectionTest, ARangeKeepsTheAnswerInsideIt) {
    // On the first leg of the hairpins, restricted to the last leg: the nearest point there.
    SplineComputer& spline = MakeSpline(HairpinTrack());
    const SplineSample firstLeg = spline.Evaluate(0.1);
    const SplineSample inRange = spline.Project(firstLeg.position, 0.6, 1.0);
    EXPECT_GE(inRange.percent, 0.6);
    // Neighbouring legs are 40 apart in plan, so a distance above 30 shows that the answer did not
    // come from the first leg.
    EXPECT_GT(Vector3::Distance(inRange.position, firstLeg.position), 30.0f);

    // A range of no width is valid and leaves one possible answer, however far away the point is.
    const SplineSample pinned = spline.Project(Vec3(500, 0, 500), 0.3, 0.3);
    EXPECT_EQ(pinned.percent, 0.3);
    EXPECT_LT(Vector3::Distance(pinned.position, spline.EvaluatePosition(0.3)), 1e-3f);
}

TEST_F(SplineProjectionTest, RefusesBadRangesAndPositions) {
    SplineComputer& spline = MakeSpline(HillsTrack());
    SplineSample s;
    // A reversed range is refused, not swapped, so callers must order the two percents themselves.
    EXPECT_THROW(spline.Project(Vec3(0), s, 0.8, 0.2), ArgumentError);
    EXPECT_THROW(spline.Project(Vec3(0), s, std::nan(""), 1.0), ArgumentError);
    EXPECT_THROW(spline.Project(Vec3(NAN, 0, 0), s), ArgumentError);
    // sampleCount() is one past the last valid index, the smallest index that is too large.
    EXPECT_THROW(spline.ProjectFromSample(Vec3(0), spline.sampleCount(), s), IndexError);
    EXPECT_NO_THROW(spline.Project(Vec3(0), s, -1.0, 2.0)) << "percents outside 0..1 are clamped";
}

}  // namespace
}  // namespace engine::testing
