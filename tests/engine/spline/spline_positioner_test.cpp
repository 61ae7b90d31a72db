/*
 * Checks that a positioner puts a transform on a spline at a given percent, its own object by
 * default or another target when one is set. The fixture attaches no spline, so a test does that
 * before it sets a percent. Placement is read back right after SetPercent with no frame run; only
 * the test that edits the spline needs frames.
 */
#include "engine/spline/spline_positioner.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/math/quaternion.h"
#include "spline_test_support.h"

namespace engine::testing {
namespace {

class SplinePositionerTest : public SplineTest {
protected:
    // The SplineTest base has loaded its scene before these initialisers run, so the spline and
    // the anchor have a scene to live in.
    SplinePositionerTest()
        : spline(MakeSpline(HillsTrack())),
          positioner(GameObject::Create("anchor").AddComponent<SplinePositioner>()) {}

    SplineComputer& spline;
    SplinePositioner& positioner;
};

TEST_F(SplinePositionerTest, PlacesItsObjectAtThePercentFacingAlongTheSpline) {
    positioner.SetSpline(&spline);
    positioner.SetPercent(0.4);
    const SplineSample s = spline.Evaluate(0.4);
    const Transform& t = positioner.transform();
    EXPECT_LT(Vector3::Distance(t.position(), s.position), 1e-4f);
    EXPECT_LT(Vector3::Angle(t.forward(), s.forward), 0.01f);
    EXPECT_LT(Vector3::Angle(t.up(), s.up), 0.01f);
    EXPECT_EQ(positioner.percent(), 0.4);
}

TEST_F(SplinePositionerTest, MovesAnotherTargetAndCanLeaveItsRotationAlone) {
    Transform& camera = GameObject::Create("camera").transform();
    const Quat turned = Quaternion::Euler(0, 45, 0);
    camera.SetRotation(turned);
    positioner.SetTarget(&camera);
    // Target and rotation switch are set before the percent, because SetPercent places at once and
    // would otherwise overwrite the 45 degree turn.
    positioner.SetApplyRotation(false);
    positioner.SetSpline(&spline);
    positioner.SetPercent(0.75);
    EXPECT_LT(Vector3::Distance(camera.position(), spline.EvaluatePosition(0.75)), 1e-4f);
    EXPECT_LT(Quaternion::Angle(camera.rotation(), turned), 0.01f);
    EXPECT_EQ(positioner.transform().position(), Vec3(0.0f)) << "its own object stays where it was";
}

TEST_F(SplinePositionerTest, FollowsTheSplineWhenItChanges) {
    positioner.SetSpline(&spline);
    positioner.SetPercent(1.0);
    app.RunFrame();
    Points moved = HillsTrack().points;
    // Percent 1.0 is the last point of this open track, so raising that point by 50 must carry the
    // object along without another SetPercent.
    moved.back().position += Vec3(0, 50, 0);
    spline.SetPoints(moved);
    app.RunFrame();
    EXPECT_LT(Vector3::Distance(positioner.transform().position(), moved.back().position), 1e-3f);
}

TEST_F(SplinePositionerTest, WrapsOnAClosedSpline) {
    SplineComputer& loop = MakeSpline(LoopTrack());
    positioner.SetSpline(&loop);
    // On a closed spline 1.25 is one full lap and a quarter, the same place as 0.25.
    positioner.SetPercent(1.25);
    EXPECT_LT(Vector3::Distance(positioner.transform().position(), loop.EvaluatePosition(0.25)), 1e-4f);
}

TEST_F(SplinePositionerTest, RefusesToPlaceWithoutASplineOrTarget) {
    EXPECT_THROW(positioner.SetPercent(0.5), NullReferenceError);
    positioner.SetSpline(&spline);
    EXPECT_THROW(positioner.SetPercent(NAN), ArgumentError);
    GameObject& gone = GameObject::Create("gone");
    positioner.SetTarget(&gone.transform());
    // The positioner still holds its spline and the target it was given, so Place can only refuse
    // by noticing that the target has been destroyed.
    Object::DestroyImmediate(&gone);
    EXPECT_THROW(positioner.Place(), NullReferenceError);
}

}  // namespace
}  // namespace engine::testing
