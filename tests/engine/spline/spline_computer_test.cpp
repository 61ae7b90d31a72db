/*
 * Tests sampled splines on small known shapes and on sets of tracks: where the curve goes, how
 * percents map to distance, how the frame of forward, up and right is carried along, and when
 * samples are rebuilt. Samples are spread at a fixed rate per segment, so point k is at sample k ×
 * rate, and GetSample reads there while Evaluate takes a percent of the length. The frame tests
 * mostly walk from sample to sample and limit the turn between neighbours, since a flip would show
 * up as one large step.
 */
#include "engine/spline/spline_computer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"
#include "spline_test_support.h"

namespace engine::testing {
namespace {

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    // Returning a result instead of asserting reports a failure at the caller's line, with both
    // vectors. A NaN distance fails, because its comparison is false.
    if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

using SplineComputerTest = SplineTest;

// An open spline has nothing beyond its ends, so percents outside 0 .. 1 are clamped, and the
// sample reports the clamped percent rather than the one asked for.
TEST_F(SplineComputerTest, AnOpenSplineRunsFromItsFirstPointToItsLastAndClampsPercents) {
    for (SplineType type : {SplineType::CatmullRom, SplineType::BSpline}) {
        Track track = HillsTrack();
        track.type = type;
        SplineComputer& spline = MakeSpline(track);
        SCOPED_TRACE(track.name + (type == SplineType::BSpline ? " b-spline" : " catmull-rom"));
        EXPECT_TRUE(Near(spline.Evaluate(0.0).position, track.points.front().position));
        EXPECT_TRUE(Near(spline.Evaluate(1.0).position, track.points.back().position));
        EXPECT_EQ(spline.Evaluate(-0.5).position, spline.Evaluate(0.0).position);
        EXPECT_EQ(spline.Evaluate(2.0).position, spline.Evaluate(1.0).position);
        EXPECT_EQ(spline.Evaluate(2.0).percent, 1.0);
        EXPECT_EQ(spline.Evaluate(0.25).percent, 0.25);
    }
}

TEST_F(SplineComputerTest, AClosedSplineWrapsAroundItsSeamWithoutAKink) {
    SplineComputer& spline = MakeSpline(LoopTrack());
    const SplineSample start = spline.Evaluate(0.0);
    const SplineSample end = spline.Evaluate(1.0);
    EXPECT_TRUE(Near(end.position, start.position, 1e-4f));
    EXPECT_LT(AngleBetween(end.forward, start.forward), 0.01f);
    EXPECT_LT(AngleBetween(end.up, start.up), 0.01f);
    // 0 and 1 are the same place on a closed spline, yet 1 is kept as it is and not wrapped to 0.
    EXPECT_EQ(end.percent, 1.0);

    // Outside the range a closed spline wraps instead of clamping: 1.25 becomes 0.25 and -0.25
    // becomes 0.75.
    EXPECT_TRUE(Near(spline.Evaluate(1.25).position, spline.Evaluate(0.25).position, 1e-4f));
    EXPECT_TRUE(Near(spline.Evaluate(-0.25).position, spline.Evaluate(0.75).position, 1e-4f));
    EXPECT_DOUBLE_EQ(spline.Evaluate(1.25).percent, 0.25);
    // Just either side of the seam the curve is continuous.
    EXPECT_LT(Vector3::Distance(spline.Evaluate(0.9999).position, spline.Evaluate(0.0001).position), 0.2f);
}

TEST_F(SplineComputerTest, CatmullRomPassesThroughEveryPointAndBSplineOnlyNearTheInnerOnes) {
    Track track = HairpinTrack();
    SplineComputer& catmull = MakeSpline(track, 8);
    SplineSample sample;
    for (size_t k = 0; k < track.points.size(); ++k) {
        // At 8 samples per segment, point k is sample 8k, so the stored sample can be compared
        // with the point itself.
        catmull.GetSample(static_cast<int>(k) * 8, sample);
        EXPECT_TRUE(Near(sample.position, track.points[k].position)) << "point " << k;
    }
    track.type = SplineType::BSpline;
    SplineComputer& bspline = MakeSpline(track, 8);
    bspline.GetSample(8 * 8, sample);  // the apex of the first hairpin
    EXPECT_GT(Vector3::Distance(sample.position, track.points[8].position), 0.5f)
        << "a b-spline cuts the corner";
}

TEST_F(SplineComputerTest, SamplePercentsGrowStrictlyFromZeroToOne) {
    for (const Track& track : ShippedStyleTracks()) {
        SCOPED_TRACE(track.name);
        SplineComputer& spline = MakeSpline(track);
        const int count = spline.sampleCount();
        // At 10 samples per segment, plus the closing one. A closed track has as many segments as
        // points because the last leads back to the first: three points give 21 samples when open
        // and 31 when closed.
        ASSERT_EQ(count,
                  static_cast<int>(track.closed ? track.points.size() : track.points.size() - 1) * 10 + 1);
        EXPECT_EQ(spline.SamplePercent(0), 0.0);
        EXPECT_EQ(spline.SamplePercent(count - 1), 1.0);
        // Two equal percents would mean a stretch of no length between samples, and a percent
        // there would have no single place.
        for (int i = 1; i < count; ++i) ASSERT_GT(spline.SamplePercent(i), spline.SamplePercent(i - 1)) << i;
    }
}

// Percent stands for distance, not for the curve's own parameter, so 4000 equal steps of percent
// must cover nearly equal distances whatever the spacing of the points.
TEST_F(SplineComputerTest, PercentIsUniformOverDistance) {
    for (const Track& track : ShippedStyleTracks()) {
        SCOPED_TRACE(track.name);
        SplineComputer& spline = MakeSpline(track);
        const double length = spline.CalculateLength();
        constexpr int kSteps = 4000;
        const double step = length / kSteps;
        double walked = 0.0;
        double walkedToHalf = 0.0;
        Vec3 previous = spline.EvaluatePosition(0.0);
        for (int i = 1; i <= kSteps; ++i) {
            const Vec3 p = spline.EvaluatePosition(static_cast<double>(i) / kSteps);
            const double d = Vector3::Distance(previous, p);
            // The walk measures straight chords, which are slightly shorter than the curve in
            // bends, so each step may differ by 3% of the average.
            ASSERT_NEAR(d, step, step * 0.03) << "at percent " << static_cast<double>(i) / kSteps;
            walked += d;
            if (i == kSteps / 2) walkedToHalf = walked;
            previous = p;
        }
        EXPECT_NEAR(walked, length, length * 1e-3);
        EXPECT_NEAR(walkedToHalf, walked / 2.0, length * 1e-3) << "0.5 is half way along";
        // Far tighter than the walk: the length between two percents is their difference times the
        // whole, here exactly half.
        EXPECT_NEAR(spline.CalculateLength(0.25, 0.75), length / 2.0, 1e-9);
    }
}

TEST_F(SplineComputerTest, LengthOfKnownShapes) {
    SplineComputer& straight =
        MakeSpline({{Vec3(0, 0, 0)}, {Vec3(0, 0, 10)}, {Vec3(0, 0, 20)}, {Vec3(0, 0, 30)}});
    EXPECT_NEAR(straight.CalculateLength(), 30.0, 1e-4);
    EXPECT_TRUE(Near(straight.EvaluatePosition(0.5), Vec3(0, 0, 15)));

    // 32 points on a circle of radius 50, whose circumference is about 314.16. The curve between
    // the points is only close to an arc, hence the tolerance of 0.5.
    Points circle;
    for (int k = 0; k < 32; ++k) {
        const float a = 2.0f * std::numbers::pi_v<float> * k / 32.0f;
        circle.push_back({Vec3(50.0f * std::cos(a), 0.0f, 50.0f * std::sin(a))});
    }
    SplineComputer& round = MakeSpline(circle, true);
    EXPECT_NEAR(round.CalculateLength(), 2.0 * std::numbers::pi * 50.0, 0.5);
}

TEST_F(SplineComputerTest, FramesAreOrthonormalWithRightToTheRightOfForward) {
    for (const Track& track : ShippedStyleTracks()) {
        SCOPED_TRACE(track.name);
        SplineComputer& spline = MakeSpline(track);
        for (int i = 0; i <= 500; ++i) {
            const SplineSample s = spline.Evaluate(i / 500.0);
            ASSERT_NEAR(glm::length(s.forward), 1.0f, 1e-4f);
            ASSERT_NEAR(glm::length(s.up), 1.0f, 1e-4f);
            ASSERT_NEAR(Vector3::Dot(s.up, s.forward), 0.0f, 1e-4f);
            // The order of the product matters: up × forward is right, so (0, 1, 0) × (0, 0, 1) =
            // (1, 0, 0), and swapping the two would give left.
            ASSERT_TRUE(Near(s.right, Vector3::Cross(s.up, s.forward), 1e-5f));
        }
    }
    // Heading +Z with +Y up, right is +X; the sample's rotation carries the engine axes onto its frame.
    SplineComputer& straight = MakeSpline({{Vec3(0, 0, 0)}, {Vec3(0, 0, 10)}, {Vec3(0, 0, 20)}});
    const SplineSample s = straight.Evaluate(0.5);
    EXPECT_TRUE(Near(s.right, Vec3(1, 0, 0), 1e-5f));
    EXPECT_TRUE(Near(s.rotation() * Vector3::right(), s.right, 1e-5f));
}

TEST_F(SplineComputerTest, UpNeverJumpsOrFlipsOnShippedStyleTracks) {
    for (const Track& track : ShippedStyleTracks()) {
        SCOPED_TRACE(track.name);
        SplineComputer& spline = MakeSpline(track);
        SplineSample a;
        SplineSample b;
        spline.GetSample(0, a);
        for (int i = 1; i < spline.sampleCount(); ++i) {
            spline.GetSample(i, b);
            // A flip would be a step of about 180°, far over this limit, while ordinary bends and
            // banks stay below it.
            ASSERT_LT(AngleBetween(a.up, b.up), 30.0f) << "between samples " << i - 1 << " and " << i;
            // A y above 0.5 means less than 60° of tilt away from world up. Without it, an up that
            // rolled over slowly would pass the step limit.
            ASSERT_GT(b.up.y, 0.5f) << "upside down at sample " << i;
            a = b;
        }
    }
}

TEST_F(SplineComputerTest, AFlatTrackKeepsWorldUpThroughItsHairpins) {
    Track track = HairpinTrack();
    // With all points at one height the curve stays in a horizontal plane, so nothing in it gives
    // a reason to tilt.
    for (auto& p : track.points) p.position.y = 0.0f;
    SplineComputer& spline = MakeSpline(track);
    for (int i = 0; i <= 1000; ++i) {
        ASSERT_LT(AngleBetween(spline.Evaluate(i / 1000.0).up, Vector3::up()), 0.05f) << i;
    }
}

TEST_F(SplineComputerTest, BankedPointsTiltTheUpAndTheTiltBlendsBetweenThem) {
    const Track track = BankedSTrack();
    SplineComputer& spline = MakeSpline(track);
    SplineSample s;
    for (size_t k = 0; k < track.points.size(); ++k) {
        spline.GetSample(static_cast<int>(k) * 10, s);
        // A point's normal need not be at right angles to the track, but up always is. The normal
        // is therefore projected onto the plane across forward before the two are compared.
        const Vec3 wanted = Vector3::Normalize(Vector3::ProjectOnPlane(track.points[k].normal, s.forward));
        ASSERT_LT(AngleBetween(s.up, wanted), 0.1f) << "point " << k;
    }
    // Half way between two points the bank lies between theirs.
    auto bankAt = [&](int sample) {
        // Overwrites the shared sample s, then measures the roll about forward from the level up
        // to the sample's up; the sign tells which side it leans to.
        spline.GetSample(sample, s);
        return Vector3::SignedAngle(Vector3::ProjectOnPlane(Vector3::up(), s.forward), s.up, s.forward);
    };
    // Samples 30 and 40 are points 3 and 4, and 35 is half way between them.
    const float bankA = bankAt(30);
    const float bankB = bankAt(40);
    const float between = bankAt(35);
    // These two guard the test itself: without a real bank, and a difference between the two
    // points, lying between them would prove little.
    EXPECT_GT(std::abs(bankA), 10.0f);
    EXPECT_GT(std::abs(bankA - bankB), 2.0f);
    EXPECT_GT(between, std::min(bankA, bankB) - 0.5f);
    EXPECT_LT(between, std::max(bankA, bankB) + 0.5f);
}

TEST_F(SplineComputerTest, ZeroNormalsLetTheUpTurnOnlyAsMuchAsTheTrackDoes) {
    // Straight over a hill: the least-turning frame keeps right level and pointing +X.
    Points hill;
    // A zero normal asks for no particular up. The points stay in the plane x = 0, so any sideways
    // lean would be a turn the track does not make.
    for (int k = 0; k < 12; ++k)
        hill.push_back({Vec3(0.0f, 30.0f * std::sin(k * 0.6f), 20.0f * k), Vec3(0.0f)});
    SplineComputer& straight = MakeSpline(hill);
    for (int i = 0; i <= 400; ++i)
        ASSERT_TRUE(Near(straight.Evaluate(i / 400.0).right, Vec3(1, 0, 0), 1e-3f)) << i;

    // A climbing helix, and a closed loop whose climb twists the carried frame by about 20° a lap:
    // continuous everywhere, and the loop's frame closes.
    Points helix;
    Points twisting;
    // Steps of 45° over 24 segments make three full turns, climbing 4 per point.
    for (int k = 0; k < 25; ++k) {
        const float a = k * std::numbers::pi_v<float> / 4.0f;
        helix.push_back({Vec3(30.0f * std::cos(a), 4.0f * k, 30.0f * std::sin(a)), Vec3(0.0f)});
    }
    for (int k = 0; k < 16; ++k) {
        const float a = 2.0f * std::numbers::pi_v<float> * k / 16.0f;
        // The sin(2a) term matters: without it the loop would be a tilted but flat ellipse, and a
        // frame carried once around a flat curve comes back as it left.
        twisting.push_back(
            {Vec3(60.0f * std::cos(a), 50.0f * std::sin(a) + 30.0f * std::sin(2.0f * a), 60.0f * std::sin(a)),
             Vec3(0.0f)});
    }
    for (SplineComputer* spline : {&MakeSpline(helix), &MakeSpline(twisting, true)}) {
        SplineSample a;
        SplineSample b;
        spline->GetSample(0, a);
        for (int i = 1; i < spline->sampleCount(); ++i) {
            spline->GetSample(i, b);
            ASSERT_LT(AngleBetween(a.up, b.up), 30.0f) << i;
            a = b;
        }
    }
    SplineComputer& loop = MakeSpline(twisting, true);
    EXPECT_LT(AngleBetween(loop.Evaluate(0.0).up, loop.Evaluate(1.0).up), 0.01f);
    // The ends agreeing is not enough: a twist made up for in one jump at the seam would show
    // here, just before and after it.
    EXPECT_LT(AngleBetween(loop.Evaluate(0.9999).up, loop.Evaluate(0.0001).up), 1.0f);
}

TEST_F(SplineComputerTest, WorldUpNormalsHoldThroughASteepSpiral) {
    // A 30° ramp turning three times: the carried frame drifts half a turn per lap against world up,
    // so holding the points' normals takes rolls well past 180° that must still be taken the short way.
    Points ramp;
    // Height gained per point: an eighth of a circle of radius 30 is about 23.6 long, and times
    // tan 30° that is about 13.6.
    const float rise = 2.0f * std::numbers::pi_v<float> * 30.0f / 8.0f * std::tan(Radians(30.0f));
    for (int k = 0; k <= 24; ++k) {
        const float a = k * std::numbers::pi_v<float> / 4.0f;
        ramp.push_back({Vec3(30.0f * std::cos(a), rise * k, 30.0f * std::sin(a))});
    }
    SplineComputer& spline = MakeSpline(ramp);
    SplineSample a;
    SplineSample b;
    spline.GetSample(0, a);
    for (int i = 1; i < spline.sampleCount(); ++i) {
        spline.GetSample(i, b);
        ASSERT_LT(AngleBetween(a.up, b.up), 30.0f) << i;
        // On a 30° ramp an up held toward world up has a y of about cos 30° = 0.87, so 0.5 leaves
        // room but still catches a rolling frame.
        ASSERT_GT(b.up.y, 0.5f) << i;
        a = b;
    }
}

TEST_F(SplineComputerTest, SizeAndColourBlendAlongEachSegment) {
    Points points = {{Vec3(0, 0, 0)}, {Vec3(0, 0, 10)}, {Vec3(0, 0, 20)}};
    points[1].size = 3.0f;
    points[1].color = Color::black();
    SplineComputer& spline = MakeSpline(points);
    SplineSample s;
    // Sample 5 of 10 is half way along the first segment: size goes from 1 to 3 and is 2, and red
    // goes from 1 to 0 and is 0.5.
    spline.GetSample(5, s);
    EXPECT_FLOAT_EQ(s.size, 2.0f);
    EXPECT_FLOAT_EQ(s.color.r, 0.5f);
    // The points are evenly spaced on a line, so percent 0.5 is the middle point and shows its own
    // size.
    EXPECT_FLOAT_EQ(spline.Evaluate(0.5).size, 3.0f);
    EXPECT_EQ(spline.Evaluate(1.0).color, Color::white());
}

TEST_F(SplineComputerTest, PointsAreInTheLocalSpaceOfTheSplinesObject) {
    SplineComputer& spline = MakeSpline({{Vec3(0, 0, 0)}, {Vec3(0, 0, 10)}, {Vec3(0, 0, 20)}});
    EXPECT_TRUE(Near(spline.Evaluate(1.0).position, Vec3(0, 0, 20)));
    const uint32_t before = spline.version();

    Transform& t = spline.transform();
    t.SetPosition(Vec3(100, 5, 0));
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.SetLocalScale(Vec3(2, 2, 2));
    const SplineSample end = spline.Evaluate(1.0);
    // The last point (0, 0, 20) is scaled to (0, 0, 40), turned 90° about Y to (40, 0, 0) and
    // moved to (140, 5, 0). By the same turn right goes from +X to -Z, and the length doubles to
    // 40.
    EXPECT_TRUE(Near(end.position, Vec3(140, 5, 0)));
    EXPECT_TRUE(Near(end.forward, Vec3(1, 0, 0)));
    EXPECT_TRUE(Near(end.right, Vec3(0, 0, -1)));
    EXPECT_NEAR(spline.CalculateLength(), 40.0, 1e-3);
    EXPECT_NE(spline.version(), before) << "moving the object rebuilds the samples";
}

TEST_F(SplineComputerTest, SamplesAreRebuiltOnlyWhenSomethingTheyDependOnChanges) {
    SplineComputer& spline = MakeSpline(HillsTrack());
    uint32_t v = spline.version();
    for (int i = 0; i < 10; ++i) spline.Evaluate(i / 10.0);
    spline.Project(Vec3(5, 5, 5));
    EXPECT_EQ(spline.version(), v) << "queries never rebuild";
    spline.SetType(SplineType::CatmullRom);
    spline.SetClosed(false);
    spline.SetSampleRate(SplineComputer::kDefaultSampleRate);
    EXPECT_EQ(spline.version(), v) << "setting what is already set changes nothing";

    // Reads the version once after the change and keeps it as the new base, so each line below
    // answers for its own change alone.
    auto changes = [&](auto change) {
        change();
        const uint32_t now = spline.version();
        const bool changed = now != v;
        v = now;
        return changed;
    };
    EXPECT_TRUE(changes([&] { spline.SetType(SplineType::BSpline); }));
    EXPECT_TRUE(changes([&] { spline.SetClosed(true); }));
    EXPECT_TRUE(changes([&] { spline.SetSampleRate(4); }));
    EXPECT_TRUE(changes([&] { spline.SetPoint(2, {Vec3(1, 2, 3)}); }));
    EXPECT_TRUE(changes([&] { spline.SetPoints(HillsTrack().points); }));
    // Changing the points keeps the other settings: 30 points, still closed, make 30 segments at
    // the rate of 4 set above.
    EXPECT_EQ(spline.sampleCount(), 30 * 4 + 1);
}

TEST_F(SplineComputerTest, RefusesWhatItCannotEvaluate) {
    SplineComputer& empty = MakeSpline(Points{});
    EXPECT_THROW(empty.Evaluate(0.5), InvalidOperationError);
    EXPECT_THROW(empty.Project(Vec3(0)), InvalidOperationError);
    // Without points there is nowhere to evaluate or project, but length and sample count have a
    // sensible answer of zero and do not throw.
    EXPECT_EQ(empty.CalculateLength(), 0.0);
    EXPECT_EQ(empty.sampleCount(), 0);

    SplineComputer& two = MakeSpline({{Vec3(0, 0, 0)}, {Vec3(0, 0, 10)}});
    EXPECT_NO_THROW(two.Evaluate(0.5));
    // Closing a two-point spline is accepted; the error comes when it is evaluated, so points can
    // still be added in between.
    two.SetClosed(true);
    EXPECT_THROW(two.Evaluate(0.5), InvalidOperationError) << "a closed spline needs three points";

    SplineComputer& spline = MakeSpline(HillsTrack());
    EXPECT_THROW(spline.Evaluate(std::nan("")), ArgumentError);
    // Finite percents beyond the range are clamped on this open spline, but infinity is an error
    // and does not become 1.
    EXPECT_THROW(spline.Evaluate(INFINITY), ArgumentError);
    EXPECT_THROW(spline.SetSampleRate(0), ArgumentError);
    EXPECT_THROW(spline.SetSampleRate(SplineComputer::kMaxSampleRate + 1), ArgumentError);
    // The track has 30 points, so index 30 is one past the last; GetSample below is tested at the
    // same limit.
    EXPECT_THROW(spline.SetPoint(30, {}), IndexError);
    // One bad coordinate is enough to refuse the whole list.
    EXPECT_THROW(spline.SetPoints({{Vec3(0, NAN, 0)}, {Vec3(1)}}), ArgumentError);
    SplineSample sample;
    EXPECT_THROW(spline.GetSample(spline.sampleCount(), sample), IndexError);
    EXPECT_THROW(spline.CalculateLength(0.7, 0.2), ArgumentError);
    EXPECT_EQ(spline.points().size(), 30u) << "a refused change leaves the points as they were";
}

}  // namespace
}  // namespace engine::testing
