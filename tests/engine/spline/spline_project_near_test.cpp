// ProjectNear, the projection of a moving point that starts from its previous sample: its answer must be
// Project's to the bit wherever the point goes (driving along, drifting wide, across the seam of a loop,
// past the other leg of a hairpin, jumping away).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "engine/spline/sample_tree.h"
#include "engine/spline/spline_computer.h"
#include "spline_test_support.h"

namespace engine::testing {
namespace {

bool SameBits(const SplineSample& a, const SplineSample& b) {
    return std::memcmp(&a.position, &b.position, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.forward, &b.forward, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.up, &b.up, sizeof(Vec3)) == 0 && a.percent == b.percent;
}

struct Drive {
    const char* name;
    float sideways;     // how far off the centre line the car wanders
    float stepPercent;  // how far along it moves between projections
    float jumpChance;   // a respawn or teleport somewhere else on the track
};

class SplineProjectNearTest : public SplineTest, public ::testing::WithParamInterface<Drive> {};

TEST_P(SplineProjectNearTest, AnswersAsProjectDoesAlongEveryTrack) {
    const Drive drive = GetParam();
    for (const Track& track : ShippedStyleTracks()) {
        SCOPED_TRACE(track.name);
        SplineComputer& spline = MakeSpline(track);
        Rng rng(7);
        int sample = -1;
        double percent = 0.0;
        SplineSample near;
        SplineSample reference;
        for (int n = 0; n < 3000; ++n) {
            percent += drive.stepPercent * rng.Range(0.5f, 1.5f);
            if (rng.value() < drive.jumpChance) percent = rng.value();
            if (percent > 1.0) percent -= 1.0;
            const SplineSample at = spline.Evaluate(percent);
            const Vec3 q = at.position + at.right * rng.Range(-drive.sideways, drive.sideways) +
                           at.up * rng.Range(-1.0f, 3.0f);
            spline.ProjectNear(q, sample, near);
            spline.Project(q, reference);
            ASSERT_TRUE(SameBits(near, reference)) << "step " << n << " at percent " << percent;
            ASSERT_EQ(sample, spline.FindNearestSample(q)) << "step " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drives, SplineProjectNearTest,
                         ::testing::Values(Drive{"OnTheRoad", 6.0f, 2e-4f, 0.0f},
                                           Drive{"WideAndFast", 30.0f, 3e-3f, 0.0f},
                                           Drive{"Jumping", 10.0f, 5e-4f, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

using SampleTreeLocalTest = SplineTest;

TEST_F(SampleTreeLocalTest, ALegPassingCloseByIsFoundThoughTheWalkStartsOnTheOtherLeg) {
    // A hairpin folded so tightly that its two legs lie 4 apart: a point on the far leg, started from
    // the near leg's sample, must get the far leg's sample, as the whole search gives it.
    std::vector<Vec3> positions;
    for (int i = 0; i < 200; ++i) positions.emplace_back(0.0f, 0.0f, float(i));
    for (int i = 199; i >= 0; --i) positions.emplace_back(4.0f, 0.0f, float(i));
    SampleTree tree;
    tree.Build(positions);
    const Vec3 onFarLeg(3.9f, 0.0f, 50.0f);
    const int whole = SampleTree::NearestByScan(positions, onFarLeg, 0, int(positions.size()) - 1);
    ASSERT_EQ(whole, 349);
    EXPECT_EQ(tree.NearestFrom(positions, onFarLeg, 50), whole);
    EXPECT_EQ(tree.NearestFrom(positions, onFarLeg, -1), whole);
    EXPECT_EQ(tree.NearestFrom(positions, onFarLeg, int(positions.size())), whole);
    // Just either side of half way: the walk's narrow window vouches for the near leg only while the
    // point is nearer to it than half the gap, and hands the other side on.
    for (float x : {1.9f, 2.1f}) {
        const Vec3 query(x, 0.0f, 50.0f);
        EXPECT_EQ(tree.NearestFrom(positions, query, 50), SampleTree::NearestByScan(positions, query, 0, 399))
            << "x " << x;
    }
    // Half way between the legs the tie goes to the lowest index, as the scan has it.
    const Vec3 between(2.0f, 0.0f, 120.0f);
    EXPECT_EQ(tree.NearestFrom(positions, between, 279),
              SampleTree::NearestByScan(positions, between, 0, 399));
}

TEST_F(SampleTreeLocalTest, AWalkThatMovesLeftOrRightMeetsTiesAsTheScanDoes) {
    // A straight line of samples, every one repeated: each query has two equally near samples, and the
    // walk, started far enough away to move its window in either direction, must give the lower one.
    std::vector<Vec3> positions;
    for (int i = 0; i < 300; ++i) {
        positions.emplace_back(0.0f, 0.0f, float(i / 2));
    }
    SampleTree tree;
    tree.Build(positions);
    struct Case {
        float z;
        int start;
    };
    for (const Case c : {Case{40.2f, 140}, Case{40.2f, 20}, Case{40.6f, 60}, Case{75.0f, 110}, Case{75.0f, 200},
                         Case{2.0f, 50}, Case{147.0f, 250}}) {
        SCOPED_TRACE(::testing::Message() << "z " << c.z << " from " << c.start);
        const Vec3 query(0.3f, 0.0f, c.z);
        const int scan = SampleTree::NearestByScan(positions, query, 0, int(positions.size()) - 1);
        EXPECT_EQ(scan % 2, 0) << "the scan keeps the lower of two equal samples";
        EXPECT_EQ(tree.NearestFrom(positions, query, c.start), scan);
    }
}

}  // namespace
}  // namespace engine::testing
