/*
 * Checks the seeded generator in two ways: exact outputs for fixed states and seeds, and
 * statistics over many draws for ranges and shapes. Each draw advances the generator's state, so
 * replaying a sequence means restoring the state or the seed and then making the same calls in the
 * same order. Rng objects each own their state, while the Random functions share one, which the
 * fixture saves and restores around its test. Seeds are fixed, so the statistical checks give the
 * same result on each run.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/errors.h"

namespace engine {
namespace {

// The process-wide generator is shared by every test in this program; each test leaves it as found.
class GlobalRandomTest : public testing::Test {
protected:
    // GoogleTest runs TearDown even after a fatal assertion, so the shared state is put back when
    // a test fails too.
    void SetUp() override { saved = Random::GetState(); }
    void TearDown() override { Random::SetState(saved); }
    RandomState saved;
};

TEST(RngSequence, MatchesTheReferenceGeneratorAndSeedingBitForBit) {
    // Pinned outputs: a change here changes every seeded race and replay.
    Rng rng;
    // Setting the state by hand pins the generator alone; the block with seed 42 also pins how one
    // seed is spread over the state.
    rng.SetState({1, 2, 3, 4});
    const uint32_t reference[] = {11520, 0, 5927040, 70819200, 2031721883, 1637235492};
    for (uint32_t expected : reference) EXPECT_EQ(rng.NextUInt(), expected);

    Rng seeded(42);
    const uint32_t seed42[] = {0x69e85a2a, 0xf843fad0, 0x0105185f, 0x8a1f1ea6};
    for (uint32_t expected : seed42) EXPECT_EQ(seeded.NextUInt(), expected);
}

TEST(RngRange, ValueAndFloatRangeReachBothEndsExactly) {
    // The next output depends only on the second state word: 0 draws 0, 0x831C71C7 draws all ones.
    Rng rng;
    for (uint32_t word : {0u, 0x831C71C7u}) {
        const float end = word == 0 ? 0.0f : 1.0f;
        // The state is set again before each draw because the previous draw has moved it on.
        rng.SetState({1, word, 3, 4});
        EXPECT_EQ(rng.value(), end);
        rng.SetState({1, word, 3, 4});
        EXPECT_EQ(rng.Range(-2.5f, 7.25f), word == 0 ? -2.5f : 7.25f);
        rng.SetState({1, word, 3, 4});
        // The float ranges include their top end, but the int range does not: the highest draw
        // gives 5, not 6.
        EXPECT_EQ(rng.Range(0, 6), word == 0 ? 0 : 5);
    }
}

TEST(RngSequence, IdenticalSeedsRepeatAndDifferentSeedsDiffer) {
    Rng a(123), b(123), c(124);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        if (x != c.NextUInt()) ++differences;
    }
    // Neighbouring seeds must not give related sequences; a few chance matches are tolerated.
    EXPECT_GT(differences, 990);

    a.InitState(5);
    const float first = a.value();
    // An extra draw moves the state on, so the next check shows that seeding again resets it
    // completely.
    a.Range(0, 10);
    a.InitState(5);
    EXPECT_EQ(a.value(), first);
}

TEST(RngSequence, SavedStateReplaysAndZeroStateIsRefused) {
    Rng rng(9);
    // Moves away from the freshly seeded state, so the saved one lies in the middle of a sequence.
    rng.insideUnitSphere();
    const RandomState state = rng.GetState();
    std::vector<int> draws;
    for (int i = 0; i < 20; ++i) draws.push_back(rng.Range(0, 1000));
    rng.SetState(state);
    for (int expected : draws) EXPECT_EQ(rng.Range(0, 1000), expected);
    EXPECT_THROW(rng.SetState(RandomState{}), ArgumentError);
}

TEST_F(GlobalRandomTest, FollowsTheSameSequenceAsAnRngAndIsIndependentOfOthers) {
    Random::InitState(77);
    Rng twin(77);
    Rng other(1);
    for (int i = 0; i < 50; ++i) {
        // Draws from an unrelated generator must not disturb the shared one.
        other.value();
        EXPECT_EQ(Random::Range(-100, 100), twin.Range(-100, 100));
        EXPECT_EQ(Random::value(), twin.value());
    }
    const RandomState state = Random::GetState();
    const Vec3 next = Random::onUnitSphere();
    Random::SetState(state);
    EXPECT_EQ(Random::onUnitSphere(), next);
}

TEST(RngRange, IntNeverReturnsTheTopAndCoversEveryValueEvenly) {
    Rng rng(3);
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{0, 10}, Case{-3, 2}, Case{0, 1}, Case{100, 107}}) {
        std::vector<int> counts(c.max - c.min, 0);
        // Scaled so that each value is expected 20000 times; the 5 percent margin below is about
        // seven standard deviations.
        const int draws = 20000 * (c.max - c.min);
        for (int i = 0; i < draws; ++i) {
            const int v = rng.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++counts[v - c.min];
        }
        for (int n : counts) EXPECT_NEAR(n, 20000, 20000 * 0.05) << c.min << ".." << c.max;
    }
    // An empty or inverted range returns its lower argument, the first one.
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 3), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range does not fit in an int, so computing it with signed arithmetic
        // would overflow.
        EXPECT_LT(rng.Range(INT_MIN, INT_MAX), INT_MAX);
        EXPECT_GE(rng.Range(INT_MAX - 2, INT_MAX), INT_MAX - 2);
    }
}

TEST(RngRange, FloatStaysInsideBothEndsIncludedInEitherOrder) {
    Rng rng(4);
    struct Case {
        float min, max;
    };
    // The third case has its ends swapped. In the last, max - min overflows a float to infinity,
    // so scaling a draw by that width would leave the range.
    for (const Case c : {Case{0, 1}, Case{-5, 5}, Case{3, -2}, Case{1e-8f, 2e-8f}, Case{-FLT_MAX, FLT_MAX}}) {
        const float lo = std::fmin(c.min, c.max);
        const float hi = std::fmax(c.min, c.max);
        // A double, since adding floats near FLT_MAX would overflow.
        double sum = 0;
        for (int i = 0; i < 10000; ++i) {
            const float v = rng.Range(c.min, c.max);
            ASSERT_TRUE(v >= lo && v <= hi) << v << " outside " << c.min << ".." << c.max;
            sum += v;
        }
        // The mean should be the midpoint; 2 percent of the width is about seven standard
        // deviations for 10000 draws.
        EXPECT_NEAR(sum / 10000, (double(lo) + hi) / 2, (double(hi) - lo) * 0.02);
    }
    EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 10000; ++i) {
        const float v = rng.value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    }
}

TEST(RngGeometry, InsideShapesStayInsideAndFillTheirVolume) {
    Rng rng(5);
    const int n = 40000;
    int innerBall = 0, innerDisc = 0;
    Vec3 sum(0);
    for (int i = 0; i < n; ++i) {
        const Vec3 p = rng.insideUnitSphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        if (glm::length(p) < 0.5f) ++innerBall;
        sum += p;
        const Vec2 q = rng.insideUnitCircle();
        ASSERT_LE(glm::dot(q, q), 1.0f);
        if (glm::length(q) < 0.5f) ++innerDisc;
    }
    // Uniform by volume, not by radius: half the radius holds an eighth of a ball, a quarter of a disc.
    EXPECT_NEAR(innerBall / double(n), 1.0 / 8, 0.01);
    EXPECT_NEAR(innerDisc / double(n), 1.0 / 4, 0.01);
    // Points spread evenly about the centre average out to nearly zero; a lean to one side would
    // show here.
    EXPECT_LT(glm::length(sum / float(n)), 0.02f);
}

TEST(RngGeometry, SphereDirectionsAndRotationsAreUniform) {
    Rng rng(6);
    const int n = 40000;
    int capPoints = 0, capForwards = 0;
    Vec3 sumPoints(0), sumForwards(0);
    for (int i = 0; i < n; ++i) {
        const Vec3 p = rng.onUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
        const Quat r = rng.rotation();
        ASSERT_NEAR(glm::length(r), 1.0f, 1e-5f);
        // A uniform rotation sends a fixed vector to a uniform direction, so the cap test for
        // points also serves for rotations.
        const Vec3 f = r * Vec3(0, 0, 1);
        // A cap above height 0.5 covers a quarter of the sphere.
        if (p.y > 0.5f) ++capPoints;
        if (f.x > 0.5f) ++capForwards;
        sumPoints += p;
        sumForwards += f;
    }
    // A sphere's area is spread evenly over height, so the part from 0.5 to 1 of a span of 2 holds
    // 0.5 / 2 = 0.25.
    EXPECT_NEAR(capPoints / double(n), 0.25, 0.01);
    EXPECT_NEAR(capForwards / double(n), 0.25, 0.01);
    EXPECT_LT(glm::length(sumPoints / float(n)), 0.02f);
    EXPECT_LT(glm::length(sumForwards / float(n)), 0.02f);
}

}  // namespace
}  // namespace engine
