/*
 * Checks a curve made of keyframes, each holding a time, a value, an in-tangent and an
 * out-tangent. Sampling tests compare Evaluate with hand-worked points on the cubic between two
 * keys and with the held values outside them. Factory tests do the same for ready-made curves, and
 * the key tests check that sorting and refusing duplicates hold both on construction and on
 * AddKey.
 */
#include "engine/core/math/curve.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/errors.h"

namespace engine {
namespace {

TEST(AnimationCurveEvaluate, EmptyAndSingleKeyCurvesAreConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    // The slopes of 5 must not show: with no second key there is no segment to blend.
    const AnimationCurve one{Keyframe{2, 7, 5, 5}};
    for (float t : {-100.0f, 2.0f, 2.5f, 1e6f}) EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurveEvaluate, HitsKeysExactlyAndHoldsTheEndsOutside) {
    const AnimationCurve curve{{0, 1, 0, 2}, {1, 3, -1, 4}, {3, -2, 0, 0}};
    EXPECT_EQ(curve.Evaluate(0), 1.0f);
    EXPECT_EQ(curve.Evaluate(1), 3.0f);
    EXPECT_EQ(curve.Evaluate(3), -2.0f);
    EXPECT_EQ(curve.Evaluate(-5), 1.0f);
    EXPECT_EQ(curve.Evaluate(10), -2.0f);
    // NaN fails every ordered comparison, so a key search needs a defined outcome: the first
    // value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(AnimationCurveEvaluate, UsesCubicHermiteWithTheKeyTangents) {
    // Value 0 to 0 over two seconds leaving with slope 2: the out-tangent term alone, h10(0.5) = 1/8,
    // scaled by the segment length and the slope.
    const AnimationCurve bump{{0, 0, 0, 2}, {2, 0, 0, 0}};
    EXPECT_FLOAT_EQ(bump.Evaluate(1), 0.5f);
    // Matching slopes give a straight line.
    const AnimationCurve line{{1, 1, 0, 3}, {3, 7, 3, 0}};
    // The rise of 6 over 2 seconds is slope 3, equal to both inner tangents, so t = 2 gives 4.
    for (float t : {1.25f, 2.0f, 2.9f}) EXPECT_FLOAT_EQ(line.Evaluate(t), 1 + 3 * (t - 1)) << t;
    // An infinite tangent holds the earlier value up to the next key.
    const AnimationCurve step{{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}};
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveFactories, LinearConstantAndEaseInOut) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 10, 4, 30);
    for (float t : {0.0f, 1.0f, 2.5f, 4.0f}) EXPECT_FLOAT_EQ(linear.Evaluate(t), 10 + 5 * t) << t;
    // The end point is passed first; the line still runs from (0, 1) to (2, 5).
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(2, 5, 0, 1).Evaluate(1), 3.0f);

    const AnimationCurve flat = AnimationCurve::Constant(0, 2, 4);
    EXPECT_EQ(flat.length(), 2);
    EXPECT_EQ(flat.Evaluate(1.3f), 4.0f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(ease.Evaluate(1), 5.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 1.5625f);  // smoothstep(0.25) = 0.15625

    // Equal times collapse to one key, and the first value, 2, wins over 9.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 9).length(), 1);
    EXPECT_EQ(AnimationCurve::EaseInOut(1, 2, 1, 9).Evaluate(5), 2.0f);
}

TEST(AnimationCurveKeys, StayInTimeOrderWithoutDuplicates) {
    // The second key at time 1 is dropped, so 10 stays and 99 is lost.
    AnimationCurve curve{{3, 30}, {1, 10}, {2, 20}, {1, 99}};
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].value, 10.0f);
    EXPECT_EQ(curve.keys()[2].time, 3.0f);

    // AddKey returns the index where the key lands, or -1 when its time is already taken.
    EXPECT_EQ(curve.AddKey(1.5f, 15), 1);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(9, 90), 5);
    EXPECT_EQ(curve.AddKey(2, -1), -1);
    ASSERT_EQ(curve.length(), 6);
    for (int i = 1; i < curve.length(); ++i) EXPECT_LT(curve.keys()[i - 1].time, curve.keys()[i].time);
    EXPECT_EQ(curve.Evaluate(2), 20.0f);

    EXPECT_THROW(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1), ArgumentError);
    EXPECT_THROW((AnimationCurve{{0, 0}, {std::numeric_limits<float>::infinity(), 1}}), ArgumentError);
    EXPECT_EQ(curve.length(), 6);
}

}  // namespace
}  // namespace engine
