/*
 * Checks the Vector2 and Vector3 helpers against results worked out by hand, covering direction
 * conventions, normalising, angles, projection, limits, interpolation and smoothing. Exact
 * comparison is used where the result must come out unrounded, such as zero, an endpoint or an
 * untouched input, and VecNear or EXPECT_NEAR where square roots and trigonometry round. The tests
 * share no state. SmoothDamp is the one helper here that carries state between calls, through the
 * velocity its caller keeps.
 */
#include "engine/core/math/vector.h"

#include <gtest/gtest.h>

#include "math_test_support.h"

namespace engine {
namespace {

using math_test::VecNear;

// Fixes the handedness of the axes: swapping the operands of a cross product would negate each
// expected vector. SignedAngle takes its sign from the same rule, so forward to right is +90 about
// up and -90 about down. In 2D, counter-clockwise is positive.
TEST(Vector3Frame, CrossOfUpAndForwardIsRight) {
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f);
    EXPECT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    EXPECT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
}

TEST(Vector3Normalize, GivesZeroForVectorsTooShortToHaveADirection) {
    EXPECT_TRUE(VecNear(Vector3::Normalize(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f)));
    // A length of 1e-5 still gives zero while 2e-5 gives a unit vector, so the cutoff lies between
    // them. The 2D input below has length of about 7.1e-6 and falls under it.
    EXPECT_EQ(Vector3::Normalize(Vec3(1e-5f, 0, 0)), Vector3::zero());
    EXPECT_EQ(Vector3::Normalize(Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(VecNear(Vector3::Normalize(Vec3(2e-5f, 0, 0)), Vector3::right()));
    EXPECT_EQ(Vector2::Normalize(Vec2(5e-6f, 5e-6f)), Vector2::zero());
    EXPECT_TRUE(VecNear(Vector2::Normalize(Vec2(0, -7)), Vector2::down()));
}

TEST(Vector3Angle, IsUnsignedAndPreciseForSmallAngles) {
    struct Case {
        Vec3 from, to;
        float degrees;
    };
    // The 1e-5 slope is 1e-5 radians, or 5.7296e-4 degrees. Its cosine differs from 1 by about
    // 5e-11, which a float cannot hold, so a plain float arc cosine would return 0. A zero vector
    // has no direction and is expected to give 0.
    const Case table[] = {{{1, 0, 0}, {0, 0, 5}, 90}, {{1, 0, 0}, {-2, 0, 0}, 180},
                          {{1, 1, 0}, {1, 0, 0}, 45}, {{1, 0, 0}, {1, 1e-5f, 0}, 5.7296e-4f},
                          {{0, 0, 0}, {1, 0, 0}, 0},  {{3, 3, 3}, {1, 1, 1}, 0}};
    for (const Case& c : table) {
        // The tolerance grows with the angle but keeps a floor of 1e-5 for the zero cases. For the
        // tiny angle it is about 1.06e-5, so an answer of 0 would still fail.
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, c.degrees * 1e-3f + 1e-5f)
            << glm::to_string(c.to);
    }
    EXPECT_NEAR(Vector2::Angle(Vec2(1, 0), Vec2(-1, -1)), 135.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vec2(1, 0), Vec2(-1, -1)), -135.0f, 1e-4f);
}

TEST(Vector3Projection, ProjectsOntoLinesAndPlanesAndReflects) {
    // The line's direction need not be a unit vector: the dot product 8 over the squared length 4
    // gives 2, and 2 times (0, 2, 0) is (0, 4, 0).
    EXPECT_TRUE(VecNear(Vector3::Project(Vec3(3, 4, 5), Vec3(0, 2, 0)), Vec3(0, 4, 0)));
    EXPECT_TRUE(VecNear(Vector3::Project(Vec3(1, 0, 0), Vec3(1, 1, 0)), Vec3(0.5f, 0.5f, 0)));
    EXPECT_EQ(Vector3::Project(Vec3(3, 4, 5), Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(VecNear(Vector3::ProjectOnPlane(Vec3(3, 4, 5), Vec3(0, 2, 0)), Vec3(3, 0, 5)));
    // A zero normal removes nothing, which agrees with Project returning zero for it.
    EXPECT_EQ(Vector3::ProjectOnPlane(Vec3(3, 4, 5), Vector3::zero()), Vec3(3, 4, 5));
    EXPECT_TRUE(VecNear(Vector3::Reflect(Vec3(1, -1, 0), Vector3::up()), Vec3(1, 1, 0)));
    EXPECT_TRUE(VecNear(Vector2::Reflect(Vec2(2, -3), Vector2::up()), Vec2(2, 3)));
}

TEST(Vector3Limits, ClampMagnitudeAndMoveTowardsNeverOvershoot) {
    EXPECT_TRUE(VecNear(Vector3::ClampMagnitude(Vec3(0, 6, 8), 5), Vec3(0, 3, 4)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vec3(0, 3, 4), 5), Vec3(0, 3, 4));
    // A negative limit gives zero, where plain scaling would turn the vector round.
    EXPECT_EQ(Vector3::ClampMagnitude(Vec3(0, 3, 4), -1), Vector3::zero());
    EXPECT_TRUE(VecNear(Vector2::ClampMagnitude(Vec2(6, 8), 5), Vec2(3, 4)));

    EXPECT_TRUE(VecNear(Vector3::MoveTowards(Vec3(0, 0, 0), Vec3(0, 0, 10), 3), Vec3(0, 0, 3)));
    // Only 1 unit remains and the step is 3, so the result is the target itself, exactly. The next
    // case has no distance left and so no direction to divide by.
    EXPECT_EQ(Vector3::MoveTowards(Vec3(0, 0, 9), Vec3(0, 0, 10), 3), Vec3(0, 0, 10));
    EXPECT_EQ(Vector3::MoveTowards(Vec3(1, 2, 3), Vec3(1, 2, 3), 3), Vec3(1, 2, 3));
    // A negative step moves away from the target.
    EXPECT_TRUE(VecNear(Vector3::MoveTowards(Vec3(0, 0, 0), Vec3(0, 0, 10), -2), Vec3(0, 0, -2)));
    EXPECT_TRUE(VecNear(Vector2::MoveTowards(Vec2(0, 0), Vec2(3, 4), 1), Vec2(0.6f, 0.8f)));
}

TEST(Vector3Interpolation, LerpClampsAndSlerpTurnsTheDirectionAndBlendsTheLength) {
    EXPECT_EQ(Vector3::Lerp(Vec3(0), Vec3(2, 4, 6), 1.5f), Vec3(2, 4, 6));
    EXPECT_EQ(Vector3::LerpUnclamped(Vec3(0), Vec3(2, 4, 6), 1.5f), Vec3(3, 6, 9));
    EXPECT_EQ(Vector3::Scale(Vec3(1, 2, 3), Vec3(4, 5, 6)), Vec3(4, 10, 18));
    EXPECT_EQ(Vector3::Min(Vec3(1, 5, 3), Vec3(4, 2, 6)), Vec3(1, 2, 3));
    EXPECT_EQ(Vector3::Max(Vec3(1, 5, 3), Vec3(4, 2, 6)), Vec3(4, 5, 6));

    const float s = std::sqrt(0.5f);
    // The length blends from 2 to 4, giving 3 halfway, and the direction is 45 degrees between the
    // axes, so each component is 3 times the square root of one half.
    EXPECT_TRUE(VecNear(Vector3::Slerp(Vec3(2, 0, 0), Vec3(0, 0, 4), 0.5f), Vec3(3 * s, 0, 3 * s)));
    EXPECT_TRUE(VecNear(Vector3::Slerp(Vec3(2, 0, 0), Vec3(0, 0, 4), 2.0f), Vec3(0, 0, 4)));
    // Opposite directions turn about some perpendicular axis: halfway is perpendicular to both.
    const Vec3 half = Vector3::Slerp(Vec3(0, 0, 1), Vec3(0, 0, -1), 0.5f);
    EXPECT_NEAR(Vector3::Magnitude(half), 1.0f, 1e-5f);
    EXPECT_NEAR(half.z, 0.0f, 1e-5f);
    // A zero start has no direction to turn from, so the result keeps the target's direction with
    // a quarter of its length.
    EXPECT_TRUE(VecNear(Vector3::Slerp(Vector3::zero(), Vec3(0, 0, 4), 0.25f), Vec3(0, 0, 1)));
    EXPECT_TRUE(VecNear(Vector2::Slerp(Vec2(2, 0), Vec2(0, -4), 0.5f), Vec2(3 * s, -3 * s)));
}

TEST(Vector3SmoothDamp, ReachesTheTargetWithoutOvershoot) {
    const Vec3 target(10, -4, 2);
    Vec3 value(0);
    Vec3 velocity(0);
    float previousDistance = Vector3::Distance(value, target);
    for (int frame = 0; frame < 300; ++frame) {
        // The velocity is passed back in each frame and must persist between calls. The 300 frames
        // cover 5 seconds, over sixteen smoothing times.
        value = Vector3::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        const float distance = Vector3::Distance(value, target);
        EXPECT_LE(distance, previousDistance + 1e-6f);
        // Straight along the line from the start: no sideways drift.
        EXPECT_NEAR(Vector3::Magnitude(Vector3::Cross(value, target)) / Vector3::Magnitude(target), 0.0f,
                    1e-4f);
        previousDistance = distance;
    }
    EXPECT_TRUE(VecNear(value, target, 1e-3f));

    Vec2 velocity2(0);
    Vec2 value2(0);
    for (int frame = 0; frame < 50; ++frame) {
        const Vec2 next = Vector2::SmoothDamp(value2, Vec2(100, 0), velocity2, 0.1f, 2.0f, 0.02f);
        // The speed cap of 2 over a 0.02 s step allows 0.04 units per call, however far off the
        // target is.
        EXPECT_LE(Vector2::Distance(next, value2), 2.0f * 0.02f + 1e-4f);
        value2 = next;
    }
}

}  // namespace
}  // namespace engine
