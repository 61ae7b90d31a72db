/*
 * Compares the lookup tables used for particles with the gradients and curves they are built from.
 * Each table is built once from its source, then both are evaluated at 1001 evenly spaced times
 * from 0 to 1 and must agree within 1e-5. A table without keys is checked on its own.
 */
#include "engine/render/particle_over_lifetime.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// The particle tables stand in for the general evaluations; any difference would show as particles
// that look different from the designer's gradient or curve.
TEST(ParticleOverLifetime, GradientTableMatchesTheGradient) {
    Gradient gradient;
    // Two colour keys share the time 0.4, so the colour jumps there, and sample 400 lands on the
    // jump. The alpha keys have times of their own.
    gradient.SetKeys(
        {{Color::red(), 0.1f}, {Color::green(), 0.4f}, {Color::blue(), 0.4f}, {Color::white(), 0.9f}},
        {{0.0f, 0.0f}, {1.0f, 0.3f}, {0.2f, 1.0f}});
    detail::GradientTable table;
    table.Build(gradient);
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        const Color expected = gradient.Evaluate(t), actual = table.Evaluate(t);
        ASSERT_NEAR(actual.r, expected.r, 1e-5f) << t;
        ASSERT_NEAR(actual.g, expected.g, 1e-5f) << t;
        ASSERT_NEAR(actual.b, expected.b, 1e-5f) << t;
        ASSERT_NEAR(actual.a, expected.a, 1e-5f) << t;
    }
}

TEST(ParticleOverLifetime, CurveTableMatchesTheCurveWithStepsAndManyKeys) {
    // An infinite tangent turns the segment after the key at 0.3 into a step.
    const float step = std::numeric_limits<float>::infinity();
    AnimationCurve shaped(
        {{0.0f, 0.0f, 0.0f, 2.0f}, {0.3f, 1.0f, 0.0f, step}, {0.6f, 0.2f, -1.0f, 3.0f}, {1.0f, 0.5f}});
    AnimationCurve many;
    for (int k = 0; k < 20; ++k) many.AddKey(static_cast<float>(k) / 19.0f, static_cast<float>(k % 3));
    for (const AnimationCurve* curve : {&shaped, &many}) {
        detail::CurveTable table;
        table.Build(*curve);
        for (int i = 0; i <= 1000; ++i) {
            const float t = static_cast<float>(i) / 1000.0f;
            ASSERT_NEAR(table.Evaluate(t), curve->Evaluate(t), 1e-5f) << t;
        }
    }
    // A curve without keys reads as 0.
    detail::CurveTable empty;
    empty.Build(AnimationCurve{});
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
}

}  // namespace
}  // namespace engine
