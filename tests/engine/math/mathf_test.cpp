/*
 * Pins down the scalar helpers by tables of inputs and expected outputs, with most weight on edge
 * cases: ties, signed zero, NaN, integer overflow, wrapping of negative values, zero-width ranges
 * and inverted bounds. The helpers hold no state between calls in these tests. The exception to
 * plain input and output is SmoothDamp, which takes the caller's velocity by reference and updates
 * it, so its tests run many frames and feed both value and velocity back in.
 */
#include "engine/core/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(MathfRounding, RoundHalfEvenSendsTiesToTheEvenNeighbour) {
    struct Case {
        float in, out;
    };
    // 8388609 is 2^23 + 1, where floats have no fraction bits left. Rounding by adding 0.5 would
    // tie and land on 8388610, so such inputs must pass through unchanged.
    const Case table[] = {{0.5f, 0},
                          {1.5f, 2},
                          {2.5f, 2},
                          {3.5f, 4},
                          {-1.5f, -2},
                          {-2.5f, -2},
                          {0.4999999f, 0},
                          {0.5000001f, 1},
                          {2.4999998f, 2},
                          {-3.7f, -4},
                          {3.7f, 4},
                          {7.0f, 7},
                          {8388609.0f, 8388609.0f},
                          {-0.2f, -0},
                          {1e20f, 1e20f}};
    for (const Case& c : table) {
        EXPECT_EQ(Mathf::RoundHalfEven(c.in), c.out) << c.in;
        // Casting 1e20 to int is undefined in C++, so the expected value could not be computed for
        // that row.
        if (std::abs(c.in) < 1e9f) {
            EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
        }
    }
    // Negative values that round to zero keep their sign.
    EXPECT_TRUE(std::signbit(Mathf::RoundHalfEven(-0.5f)));
    // -0 and 0 compare equal, so the table above cannot see the sign; the sign bit has to be read.
    EXPECT_TRUE(std::signbit(Mathf::RoundHalfEven(-0.3f)));
    EXPECT_FALSE(std::signbit(Mathf::RoundHalfEven(0.5f)));
    EXPECT_TRUE(std::isnan(Mathf::RoundHalfEven(kNaN)));
    EXPECT_EQ(Mathf::RoundHalfEven(Mathf::Infinity), Mathf::Infinity);
}

TEST(MathfRounding, IntConversionsFloorCeilAndSaturate) {
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
    // Out of range and NaN inputs are defined instead of undefined behaviour.
    for (auto f : {Mathf::RoundToInt, Mathf::FloorToInt, Mathf::CeilToInt}) {
        EXPECT_EQ(f(3e9f), kIntMax);
        // This is 2^31, one above the largest int. The largest int itself has no exact float and
        // would round to this value.
        EXPECT_EQ(f(2147483648.0f), kIntMax);
        EXPECT_EQ(f(-3e9f), kIntMin);
        EXPECT_EQ(f(Mathf::Infinity), kIntMax);
        EXPECT_EQ(f(-Mathf::Infinity), kIntMin);
        EXPECT_EQ(f(kNaN), 0);
    }
    // -2^31 is exactly the smallest int, so this is an ordinary result and not a saturated one.
    EXPECT_EQ(Mathf::RoundToInt(-2147483648.0f), kIntMin);
}

TEST(MathfWrapping, RepeatStaysInsideForNegativeAndLargeInputs) {
    struct Case {
        float t, length, expected;
    };
    // The result takes the sign of the length, not of t as std::fmod would: -1 with length 3 gives
    // 2, and 725 with length 360 gives 725 - 720 = 5.
    const Case table[] = {{7, 3, 1},  {-1, 3, 2},      {-3, 3, 0},         {3, 3, 0},     {0, 3, 0},
                          {-7, 3, 2}, {2.5f, 1, 0.5f}, {-0.25f, 1, 0.75f}, {725, 360, 5}, {-10, 360, 350}};
    for (const Case& c : table) EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.expected) << c.t;

    // Values just below a multiple can round onto the top end; it folds to 0.
    for (float t : {-1e-8f, -1e-30f, -3.0f - 1e-7f, 1e7f + 0.5f, -123456.789f}) {
        // For t = -1e-8 the exact answer 1 - 1e-8 is closer to 1 than to the float below it, so
        // without the fold the result would equal the length and break the half-open range.
        const float r = Mathf::Repeat(t, 1.0f);
        EXPECT_GE(r, 0.0f) << t;
        EXPECT_LT(r, 1.0f) << t;
    }
    // A zero or negative length has no range to wrap into and gives 0.
    EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f);
    EXPECT_EQ(Mathf::Repeat(5, -2), 0.0f);
}

TEST(MathfWrapping, PingPongBouncesSymmetricallyAroundZero) {
    struct Case {
        float t, expected;
    };
    // With length 3 the full period is 6: 4 is one past the turn and gives 6 - 4 = 2, and 7.5 is
    // 1.5 into the second period.
    const Case table[] = {{0, 0}, {1, 1}, {3, 3}, {4, 2}, {6, 0}, {7.5f, 1.5f}, {-1, 1}, {-4, 2}, {-6, 0}};
    for (const Case& c : table) EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, 3), c.expected) << c.t;
}

TEST(MathfAngles, DeltaAngleTakesTheShortWayInMinus180To180) {
    struct Case {
        float current, target, expected;
    };
    // 10 to 350 is +340 the long way, so the answer is 340 - 360 = -20. An exact half turn comes
    // out as +180 from either side, so -180 is excluded.
    const Case table[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {0, 181, -179},
                          {0, 540, 180},  {720, 10, 10}, {-725, 5, 10}, {90, 90, 0},    {0, -190, 170}};
    for (const Case& c : table) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
            << c.current << " " << c.target;
    }
    // The result continues from the start angle and is not wrapped: 350 + 20 * 0.5 = 360. With t
    // clamped to 1 the end is 370, not 10.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // The step of 30 exceeds the 20 degrees left, so the target comes back as it was given, 10 and
    // not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
}

TEST(MathfInterpolation, ClampLerpAndInverseLerp) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 3), 3);
    // Inverted bounds are defined: the lower test wins.
    EXPECT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(Mathf::Clamp(5, 10, 0), 10);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);

    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // A falling range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Mathf::InverseLerp(4, 2, 3.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    // An empty range would be 0 / 0; it gives 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 2), 0.0f);

    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10.0f);

    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // The step is cut short so that it lands on the target.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    // Zero counts as positive, so Sign does not return 0 here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(MathfApproximately, UsesARelativeToleranceWithAFloorNearZero) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The allowed gap grows with the values: 0.5 passes at a million, while 0.00001 already fails
    // at 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfSmoothDamp, FollowsACriticallyDampedCurveWithoutOvershoot) {
    // A critically damped spring with omega = 2 / smoothTime leaves (1 + omega t) e^(-omega t) of the
    // distance after time t: 3 e^-2 after one smoothTime.
    float value = 0;
    // Carried from frame to frame by the caller; a fresh velocity on each call would lose the
    // spring's motion.
    float velocity = 0;
    const float dt = 1.0f / 60.0f;
    float previous = value;
    for (int frame = 1; frame <= 60; ++frame) {
        value = Mathf::SmoothDamp(value, 10, velocity, 0.5f, Mathf::Infinity, dt);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 10.0f);
        previous = value;
        // 30 frames of 1/60 s make 0.5 s, one smoothTime, so about 4.06 of the distance of 10
        // should remain.
        if (frame == 30) {
            EXPECT_NEAR(10 - value, 10 * 3 * std::exp(-2.0f), 0.05f);
        }
    }
    // Ten more seconds are twenty smoothTimes, enough for both value and velocity to settle.
    for (int frame = 0; frame < 600; ++frame) value = Mathf::SmoothDamp(value, 10, velocity, 0.5f, 1e9f, dt);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);
}

TEST(MathfSmoothDamp, RespectsMaxSpeedAndIgnoresEmptySteps) {
    float velocity = 0;
    float value = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const float next = Mathf::SmoothDamp(value, 1000, velocity, 0.1f, 5.0f, 0.02f);
        // At most 0.1 per step, plus slack for rounding. After 120 steps the value is near 12 at
        // most, far from 1000, so the limit is in force throughout.
        EXPECT_LE(next - value, 5.0f * 0.02f + 1e-4f);
        value = next;
    }
    velocity = 3;
    // A zero time step returns the current value and must leave the velocity as it was.
    EXPECT_EQ(Mathf::SmoothDamp(4, 10, velocity, 0.3f, Mathf::Infinity, 0), 4.0f);
    EXPECT_EQ(velocity, 3.0f);
    // Already at the target: stays there with a defined velocity.
    velocity = 0;
    EXPECT_EQ(Mathf::SmoothDamp(10, 10, velocity, 0.3f, Mathf::Infinity, 0.02f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

}  // namespace
}  // namespace engine
