/*
 * Checks the curves behind Evaluate in three ways. A sweep run once per curve tests the ends, the
 * clamping of t and whether the values leave the range 0 to 1, using the expectation stored beside
 * the curve. A table of single points then pins curves to values worked out by hand, which catches
 * a curve that has good ends but the wrong middle. Plain tests cover exact ends and the optional
 * overshoot and period arguments. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sched/easing.h"

namespace engine {
namespace {

// Says on which side of the range 0 to 1 a curve may leave it. The sweep checks this both ways: a
// Bounded curve that strays fails, and so does an overshooting curve that stays inside.
enum class Shape { Bounded, OvershootsAbove, OvershootsBelow, OvershootsBoth };

struct EaseCase {
    Ease ease;
    Shape shape;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, GoesFromZeroToOneAndStaysInsideUnlessItOvershoots) {
    const Ease ease = GetParam().ease;
    EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f);
    // Compared exactly, not within a tolerance, because a clamped t must give the very same result
    // as the end itself.
    EXPECT_EQ(Evaluate(ease, -0.5f), Evaluate(ease, 0.0f)) << "t is clamped";
    EXPECT_EQ(Evaluate(ease, 1.5f), Evaluate(ease, 1.0f));
    // Starting from the range 0 to 1 itself means that a curve staying inside leaves both values
    // untouched, so any change to them is an overshoot.
    float lowest = 0.0f;
    float highest = 1.0f;
    // Counting in whole steps avoids adding up rounding errors and makes the last sample exactly t
    // = 1.
    for (int i = 0; i <= 1000; ++i) {
        const float v = Evaluate(ease, i / 1000.0f);
        // This has to come before the min and max: comparisons with NaN are false, so std::min and
        // std::max would keep the old value and hide it.
        ASSERT_FALSE(std::isnan(v)) << "at " << i / 1000.0f;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    const Shape shape = GetParam().shape;
    const bool above = shape == Shape::OvershootsAbove || shape == Shape::OvershootsBoth;
    const bool below = shape == Shape::OvershootsBelow || shape == Shape::OvershootsBoth;
    // The margin of 1e-4 keeps rounding near the ends from counting as an overshoot. For InBack,
    // lowest falls to about -0.1 and highest stays at 1, so above is false and below is true.
    EXPECT_EQ(highest > 1.0f + 1e-4f, above) << "highest " << highest;
    EXPECT_EQ(lowest < -1e-4f, below) << "lowest " << lowest;
}

// The list is written by hand, so a new curve is swept only once it is added here. EaseName
// supplies the test names, which must be unique and made of characters that googletest accepts.
INSTANTIATE_TEST_SUITE_P(
    AllCurves, EaseTest,
    ::testing::Values(
        EaseCase{Ease::Linear, Shape::Bounded}, EaseCase{Ease::InSine, Shape::Bounded},
        EaseCase{Ease::OutSine, Shape::Bounded}, EaseCase{Ease::InOutSine, Shape::Bounded},
        EaseCase{Ease::InQuad, Shape::Bounded}, EaseCase{Ease::OutQuad, Shape::Bounded},
        EaseCase{Ease::InOutQuad, Shape::Bounded}, EaseCase{Ease::InCubic, Shape::Bounded},
        EaseCase{Ease::OutCubic, Shape::Bounded}, EaseCase{Ease::InOutCubic, Shape::Bounded},
        EaseCase{Ease::InQuart, Shape::Bounded}, EaseCase{Ease::OutQuart, Shape::Bounded},
        EaseCase{Ease::InOutQuart, Shape::Bounded}, EaseCase{Ease::InQuint, Shape::Bounded},
        EaseCase{Ease::OutQuint, Shape::Bounded}, EaseCase{Ease::InOutQuint, Shape::Bounded},
        EaseCase{Ease::InExpo, Shape::Bounded}, EaseCase{Ease::OutExpo, Shape::Bounded},
        EaseCase{Ease::InOutExpo, Shape::Bounded}, EaseCase{Ease::InCirc, Shape::Bounded},
        EaseCase{Ease::OutCirc, Shape::Bounded}, EaseCase{Ease::InOutCirc, Shape::Bounded},
        EaseCase{Ease::InElastic, Shape::OvershootsBoth}, EaseCase{Ease::OutElastic, Shape::OvershootsAbove},
        EaseCase{Ease::InOutElastic, Shape::OvershootsBoth}, EaseCase{Ease::InBack, Shape::OvershootsBelow},
        EaseCase{Ease::OutBack, Shape::OvershootsAbove}, EaseCase{Ease::InOutBack, Shape::OvershootsBoth},
        EaseCase{Ease::InBounce, Shape::Bounded}, EaseCase{Ease::OutBounce, Shape::Bounded},
        EaseCase{Ease::InOutBounce, Shape::Bounded}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(EaseName(info.param.ease)); });

// The plain power 2^(10t - 10) gives about 0.001 at t = 0, not 0, so the ends need care. Exact
// comparison is stricter here than the 1e-6 of the sweep.
TEST(EaseTest, ExpoIsExactAtBothEnds) {
    for (Ease e : {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo}) {
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
    }
}

struct PointCase {
    Ease ease;
    float t;
    float expected;
};

class EasePointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(EasePointTest, MatchesTheUsualFormula) {
    EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-5f)
        << EaseName(GetParam().ease);
}

INSTANTIATE_TEST_SUITE_P(
    Points, EasePointTest,
    ::testing::Values(PointCase{Ease::InQuad, 0.5f, 0.25f}, PointCase{Ease::OutQuad, 0.5f, 0.75f},
                      PointCase{Ease::InCubic, 0.5f, 0.125f}, PointCase{Ease::OutQuart, 0.5f, 0.9375f},
                      PointCase{Ease::InQuint, 0.5f, 0.03125f}, PointCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      PointCase{Ease::InSine, 0.5f, 0.29289322f}, PointCase{Ease::OutSine, 0.5f, 0.70710677f},
                      PointCase{Ease::InOutSine, 0.5f, 0.5f}, PointCase{Ease::InExpo, 0.5f, 0.03125f},
                      PointCase{Ease::OutCirc, 0.5f, 0.8660254f}, PointCase{Ease::InOutQuint, 0.5f, 0.5f},
                      // Back: t²((s + 1)t − s) with s = 1.70158.
                      PointCase{Ease::InBack, 0.5f, -0.0876975f}, PointCase{Ease::OutBack, 0.5f, 1.0876975f},
                      PointCase{Ease::OutBounce, 1.0f / 2.75f, 1.0f},
                      PointCase{Ease::OutBounce, 0.5f, 0.765625f}, PointCase{Ease::InBounce, 0.5f, 0.234375f},
                      PointCase{Ease::InOutBounce, 0.5f, 0.5f}));

TEST(EaseTest, OvershootAndPeriodShapeBackAndElasticCurves) {
    // With the Back formula above, s = 1 gives 1.0 at half time and s = 5 gives 1.5, so a larger
    // overshoot must rank higher.
    EXPECT_LT(Evaluate(Ease::OutBack, 0.5f, 1.0f), Evaluate(Ease::OutBack, 0.5f, 5.0f));
    // With s = 0 the Back formula shrinks to t cubed, so both curves give 0.875 here.
    EXPECT_EQ(Evaluate(Ease::OutBack, 0.5f, 0.0f), Evaluate(Ease::OutCubic, 0.5f))
        << "no overshoot is a cubic";
    // The first peak of an out-elastic curve comes a quarter period in, roughly.
    auto peakTime = [](float period) {
        float best = 0.0f;
        float bestT = 0.0f;
        for (int i = 0; i <= 1000; ++i) {
            const float v = Evaluate(Ease::OutElastic, i / 1000.0f, 1.0f, period);
            // The swings of an out-elastic curve die away, so its highest sample belongs to the
            // first peak. The strict comparison keeps the earliest of equal samples.
            if (v > best) {
                best = v;
                bestT = i / 1000.0f;
            }
        }
        return bestT;
    };
    EXPECT_LT(peakTime(0.3f), peakTime(0.6f));
    for (float t : {0.1f, 0.35f, 0.6f, 0.85f}) {
        EXPECT_NEAR(Evaluate(Ease::OutElastic, t, 1.0f, 0.0f), Evaluate(Ease::OutElastic, t, 1.0f, 0.3f),
                    1e-5f)
            << "period 0 means the usual 0.3";
        EXPECT_NEAR(Evaluate(Ease::InOutElastic, t, 1.0f, 0.0f), Evaluate(Ease::InOutElastic, t, 1.0f, 0.45f),
                    1e-5f)
            << "and 0.45 in and out";
    }
}

}  // namespace
}  // namespace engine
