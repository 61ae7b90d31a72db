/*
 * Fixes the rotation conventions of the engine and checks the quaternion helpers against them:
 * Euler angles in degrees, axis and angle, look and from-to rotations, interpolation and stepping.
 * Results are mostly judged by where they send vectors, since q and -q are the same rotation;
 * exact equality is kept for cases that must return identity or the target itself. The first tests
 * establish Euler and AngleAxis, and later ones use those two to build their inputs and expected
 * values. Degenerate inputs such as zero vectors, parallel directions and half turns have cases of
 * their own.
 */
#include "engine/core/math/quaternion.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "math_test_support.h"

namespace engine {
namespace {

using math_test::IsUnit;
using math_test::SameRotation;
using math_test::VecNear;

TEST(QuaternionConvention, PositiveTurnsFollowTheEngineFrame) {
    // About up, forward turns toward right; about right, forward turns down; about forward, right
    // turns up.
    EXPECT_TRUE(VecNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(VecNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(VecNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
    EXPECT_TRUE(VecNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(VecNear(Quaternion::AngleAxis(-90, Vector3::up()) * Vector3::forward(), Vector3::left()));
}

TEST(QuaternionConvention, EulerAppliesZThenXThenY) {
    const Vec3 table[] = {{30, 40, 50}, {-60, 170, 10}, {89, -45, 120}, {200, 300, 15}};
    for (const Vec3& e : table) {
        // A product of quaternions applies its right-hand factor first, so this turns about z,
        // then x, then y. Swapping any two factors changes the result.
        const Quat composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                              Quaternion::AngleAxis(e.x, Vector3::right()) *
                              Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << glm::to_string(e);
    }
}

TEST(QuaternionEulerAngles, ReturnsCanonicalAnglesUnchanged) {
    // Away from straight up/down, angles with x in [0, 90) or (270, 360) are the unique answer.
    const Vec3 table[] = {{0, 0, 0},   {10, 20, 30},   {0, 90, 0},     {0, 180, 0},  {0, 270, 0},
                          {45, 0, 0},  {315, 0, 0},    {0, 0, 359.5f}, {80, 350, 5}, {280, 10, 190},
                          {1, 359, 1}, {60, 135, 225}, {300, 45, 90},  {89, 30, 60}, {271, 200, 100}};
    for (const Vec3& e : table) {
        // Here the angles themselves must come back, not just an equal rotation, so the vectors
        // are compared directly with a tolerance in degrees.
        const Vec3 back = Quaternion::EulerAngles(Quaternion::Euler(e));
        EXPECT_TRUE(VecNear(back, e, 2e-3f))
            << "from " << glm::to_string(e) << " got " << glm::to_string(back);
    }
}

TEST(QuaternionEulerAngles, RoundTripsEveryRotationIntoTheRange) {
    // At x = 90 or 270 the y and z turns share one axis, so many angle triples describe the same
    // rotation and the input cannot be expected back. The rows at 89.99 and 90.01 sit just beside
    // that point, and others lie outside [0, 360).
    std::vector<Vec3> table = {{90, 0, 0},      {270, 0, 0},     {90, 45, 30},     {270, 100, 250},
                               {-90, 10, 20},   {120, 30, 40},   {180, 0, 0},      {180, 180, 180},
                               {-30, -40, -50}, {720, 405, -90}, {89.99f, 10, 20}, {90.01f, 10, 20}};
    // The fixed seed gives the same 500 rotations on each run, so a failure can be repeated.
    Rng rng(7);
    for (int i = 0; i < 500; ++i) table.push_back(Quaternion::EulerAngles(rng.rotation()));
    for (const Vec3& e : table) {
        const Quat q = Quaternion::Euler(e);
        const Vec3 angles = Quaternion::EulerAngles(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(angles[axis], 0.0f);
            // 360 itself is excluded: a tiny negative angle wrapped by adding 360 can round up to
            // it and has to become 0.
            EXPECT_LT(angles[axis], 360.0f);
        }
        // Compares rotations instead of angles, with a wider tolerance than the helper's default
        // of 1e-4.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 5e-4f))
            << "from " << glm::to_string(e) << " got " << glm::to_string(angles);
    }
}

TEST(QuaternionLookRotation, FacesForwardWithUpOnTheGivenSide) {
    struct Case {
        Vec3 forward, up;
    };
    // Forwards need not have unit length and ups need not be perpendicular to them. In the last
    // row the two are only about 0.06 degrees apart, yet the given up must still decide the roll.
    const Case table[] = {{{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},    {{0, 0, -3}, {0, 1, 0}},
                          {{1, 1, 1}, {0, 1, 0}},  {{0, -1, 2}, {0, 1, 0}},   {{1, 0, 0}, {0, 0, 1}},
                          {{2, 5, -1}, {1, 2, 3}}, {{0, 1, 1e-3f}, {0, 1, 0}}};
    for (const Case& c : table) {
        const Quat q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(VecNear(q * Vector3::forward(), glm::normalize(c.forward), 1e-5f))
            << glm::to_string(c.forward);
        // Forward is met exactly, but the given up usually is not at a right angle to it, so up
        // can only be required to lie on the same side.
        const Vec3 up = q * Vector3::up();
        EXPECT_GT(glm::dot(up, c.up), 0.0f) << glm::to_string(c.forward);
        // Right is perpendicular to the given up, so up lies in the plane of forward and the given up.
        EXPECT_NEAR(glm::dot(q * Vector3::right(), c.up), 0.0f, 1e-5f) << glm::to_string(c.forward);
    }
    // Leaving out up gives the plain yaw rotations: right is a yaw of 90, back a yaw of 180.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
}

TEST(QuaternionLookRotation, ForwardParallelToUpOrNoUpStillFacesForward) {
    struct Case {
        Vec3 forward, up;
    };
    // Up and forward are parallel, nearly parallel, or up is zero, so their cross product is too
    // short to give a right vector. The roll is then a free choice, and only unit length and the
    // facing direction are checked.
    const Case table[] = {{{0, 1, 0}, {0, 1, 0}},     {{0, -1, 0}, {0, 1, 0}}, {{0, 5, 0}, {0, 2, 0}},
                          {{0, 0, 1}, {0, 0, 1}},     {{0, 0, -1}, {0, 0, 1}}, {{1, 2, 3}, {2, 4, 6}},
                          {{0, 1, 1e-7f}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 0}}};
    for (const Case& c : table) {
        const Quat q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q)) << glm::to_string(c.forward);
        EXPECT_TRUE(VecNear(q * Vector3::forward(), glm::normalize(c.forward), 1e-5f))
            << glm::to_string(c.forward) << " up " << glm::to_string(c.up);
    }
    // Looking straight up is the pitch-up rotation, as the limit of forwards that approach up.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::up()), Quaternion::Euler(-90, 0, 0)));
}

TEST(QuaternionLookRotation, ZeroForwardIsIdentity) {
    // A zero vector has no direction, and normalizing it would give NaN, so identity is returned.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero(), Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionFromToRotation, TurnsFromOntoToIncludingOpposites) {
    struct Case {
        Vec3 from, to;
    };
    // For opposite vectors the cross product is zero and many axes serve equally well, so the loop
    // checks where from lands and not which axis was used. Lengths differ on purpose: (0, 3, 0) to
    // (0, 1, 0) needs no turn.
    const Case table[] = {{{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 1}, {0, 0, -1}},
                          {{1, 0, 0}, {-4, 0, 0}}, {{1, 1, 1}, {-1, -1, -1}},  {{0, 3, 0}, {0, 1, 0}}};
    for (const Case& c : table) {
        const Quat q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(VecNear(q * glm::normalize(c.from), glm::normalize(c.to), 1e-5f))
            << glm::to_string(c.from) << " -> " << glm::to_string(c.to);
    }
    // The least rotation leaves the common perpendicular alone.
    EXPECT_TRUE(VecNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()) * Vector3::up(),
                        Vector3::up()));
    // With a zero input there is nothing to align.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionAngleAxis, ToAngleAxisGivesTheShortAngleAndMatchingAxis) {
    struct Case {
        float degrees;
        Vec3 axis;
        float expectedDegrees;
        Vec3 expectedAxis;
    };
    // Angles come back between 0 and 180, with the axis flipped where needed: 270 about +y is 90
    // about -y. At 0.01 degrees the w part rounds to 1 in a float, so an angle taken from w alone
    // would be 0 and miss the tolerance. A full turn has no axis left and reports the x axis.
    const Case table[] = {
        {60, {2, 0, 0}, 60, {1, 0, 0}},       {270, {0, 1, 0}, 90, {0, -1, 0}},
        {-45, {0, 0, 1}, 45, {0, 0, -1}},     {179, {0, 1, 0}, 179, {0, 1, 0}},
        {0.01f, {0, 1, 0}, 0.01f, {0, 1, 0}}, {360, {0, 1, 0}, 0, {1, 0, 0}},
    };
    for (const Case& c : table) {
        // Starts at a value that is not a valid result, so an output left unwritten would be
        // noticed.
        float degrees = -1;
        Vec3 axis;
        Quaternion::ToAngleAxis(Quaternion::AngleAxis(c.degrees, c.axis), degrees, axis);
        EXPECT_NEAR(degrees, c.expectedDegrees, 1e-3f) << c.degrees;
        EXPECT_TRUE(VecNear(axis, c.expectedAxis, 1e-4f)) << c.degrees;
    }
    float degrees = -1;
    Vec3 axis;
    Quaternion::ToAngleAxis(Quaternion::identity(), degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(axis, Vec3(1, 0, 0));
    // Without an axis there is no turn to make, whatever the angle.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionAngle, MeasuresTheRotationBetweenInDegrees) {
    const float table[] = {0.001f, 0.05f, 1, 45, 90, 179, 180};
    for (float degrees : table) {
        const Quat a = Quaternion::Euler(10, 20, 30);
        // Multiplying on the right turns by the given angle from a, so the angle between a and b
        // equals that turn whatever a is.
        const Quat b = a * Quaternion::AngleAxis(degrees, Vec3(1, 2, 3));
        // The margin is a thousandth of the angle plus 0.001 degrees, tight enough to show lost
        // precision at small angles.
        EXPECT_NEAR(Quaternion::Angle(a, b), degrees, degrees * 1e-3f + 1e-3f) << degrees;
    }
    // A 270° turn is 90° the other way, and q and -q are the same rotation.
    const Quat q = Quaternion::AngleAxis(270, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-3f);
    // The dot product of q and -q is -1; unless its sign is ignored, this would read as a full
    // turn of 360.
    EXPECT_NEAR(Quaternion::Angle(q, -q), 0.0f, 1e-3f);
}

TEST(QuaternionLerp, TakesTheShortWayAndClampsT) {
    // 170° and -170° are 20° apart through 180°.
    const Quat a = Quaternion::AngleAxis(170, Vector3::up());
    const Quat b = Quaternion::AngleAxis(-170, Vector3::up());
    // As quaternions these two have a negative dot product, cos 170°, so one must be negated
    // before blending. Without that the middle would be 0 degrees and not 180.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::AngleAxis(180, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(180, Vector3::up())));

    // The same rotation written with the opposite sign must not make it go the long way.
    const Quat turn = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity(), -turn, 0.5f),
                             Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity(), -turn, 0.5f),
                             Quaternion::AngleAxis(45, Vector3::up())));

    // t is clamped to [0, 1]: 3 gives the end and -1 gives the start.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, turn, 3.0f), turn));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, turn, -1.0f), a));
    // Blending the components cuts across the arc and shortens the quaternion, so the result must
    // be normalized again.
    EXPECT_TRUE(IsUnit(Quaternion::LerpUnclamped(Quaternion::identity(), turn, 0.3f)));
}

TEST(QuaternionSlerp, MovesAtConstantAngularSpeedAndExtrapolates) {
    const Quat from = Quaternion::Euler(0, 30, 0);
    const Quat to = Quaternion::Euler(0, 150, 0);
    for (float t : {0.0f, 0.1f, 1.0f / 3.0f, 0.75f, 1.0f}) {
        // The turn is 120 degrees, so t = 0.1 must give 30 + 12 = 42. A normalized component blend
        // would have turned only about 10.4 degrees by then.
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, t), Quaternion::Euler(0, 30 + 120 * t, 0))) << t;
    }
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 2.0f), to));
    // Past the end the turn goes on at the same rate: 30 + 120 * 1.5 = 210.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, 1.5f), Quaternion::Euler(0, 210, 0)));
    // A tiny arc extrapolated a long way still turns by the scaled angle.
    const Quat tiny = Quaternion::AngleAxis(0.01f, Vector3::up());
    // 4000 * 0.01 gives 40 degrees. Replacing the arc by a straight blend because the ends are so
    // close would give about 38.5 here.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity(), tiny, 4000.0f),
                             Quaternion::AngleAxis(40, Vector3::up()), 2e-3f));
}

TEST(QuaternionRotateTowards, StepsByAtMostTheLimitWithoutPassingTheTarget) {
    const Quat from = Quaternion::identity();
    const Quat to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    // A step longer than the 90 degrees left returns the target itself, hence the exact
    // comparison.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
    // The angle left is zero, so the step must not be divided by it.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
    // A negative step turns away from the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, -30), Quaternion::Euler(0, -30, 0)));
    // Turning away stops at the opposite rotation.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, -1000), to), 180.0f, 1e-2f);
}

TEST(QuaternionBasics, InverseUndoesAndNormalizeRecoversIdentityFromZero) {
    const Quat q = Quaternion::Euler(12, 34, 56);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    EXPECT_TRUE(VecNear(Quaternion::Inverse(q) * (q * Vec3(1, 2, 3)), Vec3(1, 2, 3), 1e-5f));
    // A zero quaternion has no length to divide by and becomes identity.
    EXPECT_EQ(Quaternion::Normalize(Quat(0, 0, 0, 0)), Quaternion::identity());
    EXPECT_TRUE(IsUnit(Quaternion::Normalize(Quat(2, 1, 0, 3))));
}

}  // namespace
}  // namespace engine
