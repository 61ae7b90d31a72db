/*
 * Checks how a virtual camera works out its state on each update: from its own transform and lens,
 * from a transposer that frames a Follow target, and from LookAt and noise where present. Tests
 * set up a target and a camera, call UpdateState with a time step and read the resulting state,
 * with no brain or real camera involved. Damping carries the state of one update into the next, so
 * the order of updates matters, and an activation or PreviousStateIsValid(false) breaks that link.
 * The camera's transform stays an input throughout and is not moved by the result.
 */
#include "engine/camera/virtual_camera.h"

#include <gtest/gtest.h>

#include "camera_test_support.h"

namespace engine::testing {
namespace {

class VirtualCameraTest : public CameraWorld {
protected:
    VirtualCamera& MakeFollowing(Transform& target, BindingMode mode, Vec3 damping = Vec3(0.0f)) {
        // The camera starts far from the targets used here, so a position near one of them can
        // come only from the transposer.
        VirtualCamera& vcam = MakeVirtualCamera("Follow Cam", 10, Vec3(100, 100, 100));
        vcam.Follow = &target;
        body = &vcam.gameObject().AddComponent<FramingTransposer>();
        body->bindingMode = mode;
        body->damping = damping;
        return vcam;
    }
    // Points at the transposer of the camera made last. A later MakeFollowing replaces it, so
    // settings go through it right after the call.
    FramingTransposer* body = nullptr;
};

TEST_F(VirtualCameraTest, WithoutABodyTheCameraSitsAtItsTransformAndAimsAtLookAt) {
    VirtualCamera& vcam = MakeVirtualCamera("Fixed", 10, Vec3(1, 2, 3));
    vcam.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    vcam.lens.fieldOfView = 42.0f;
    vcam.UpdateState(1.0f / 60.0f);
    ExpectNear(vcam.state().position, Vec3(1, 2, 3));
    ExpectSameRotation(vcam.state().rotation, Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(vcam.state().lens.fieldOfView, 42.0f);

    vcam.LookAt = &MakeTarget(Vec3(1, 2, -7));
    vcam.UpdateState(1.0f / 60.0f);
    // From (1, 2, 3) the target lies 10 units along -Z. LookAt therefore replaces the yaw of 45
    // degrees.
    ExpectNear(vcam.state().rotation * Vector3::forward(), Vec3(0, 0, -1));
    // A transposer without a Follow target does not move the camera either.
    vcam.gameObject().AddComponent<FramingTransposer>();
    vcam.UpdateState(1.0f / 60.0f);
    ExpectNear(vcam.state().position, Vec3(1, 2, 3));
}

// The body and noise beside the camera are looked up once per change of the hierarchy: adding or
// destroying either one while the camera runs must show at its next update.
TEST_F(VirtualCameraTest, ABodyOrNoiseAddedOrDestroyedWhileTheCameraRunsShowsAtTheNextUpdate) {
    Transform& target = MakeTarget(Vec3(10, 0, 0));
    VirtualCamera& vcam = MakeVirtualCamera("Cam", 10, Vec3(1, 2, 3));
    vcam.Follow = &target;
    vcam.UpdateState(1.0f / 60.0f);
    // Follow by itself moves nothing. Without a body the camera stays at its transform.
    ExpectNear(vcam.state().position, Vec3(1, 2, 3));

    FramingTransposer& transposer = vcam.gameObject().AddComponent<FramingTransposer>();
    transposer.bindingMode = BindingMode::WorldSpace;
    transposer.damping = Vec3(0.0f);
    transposer.cameraDistance = 5.0f;
    vcam.UpdateState(1.0f / 60.0f);
    // The camera sits its distance behind the target along its own forward axis, here +Z: (10, 0,
    // 0) - 5 x (0, 0, 1).
    ExpectNear(vcam.state().position, Vec3(10, 0, -5));

    CameraNoise& noise = vcam.gameObject().AddComponent<CameraNoise>();
    noise.amplitudeGain = 5.0f;
    vcam.UpdateState(0.25f);
    EXPECT_GT(Vector3::Distance(vcam.state().position, Vec3(10, 0, -5)), 1e-3f) << "the new noise shakes";

    Object::DestroyImmediate(&noise);
    vcam.UpdateState(1.0f / 60.0f);
    ExpectNear(vcam.state().position, Vec3(10, 0, -5));
    Object::DestroyImmediate(&transposer);
    // With the body gone the transform counts again. It still holds (1, 2, 3) because the updates
    // in between left it alone.
    vcam.UpdateState(1.0f / 60.0f);
    ExpectNear(vcam.state().position, Vec3(1, 2, 3));
}

TEST_F(VirtualCameraTest, TheTransposerFramesTheTrackedPointInItsBindingFrame) {
    struct Case {
        const char* name;
        BindingMode mode;
        // The camera's own turn is applied inside the binding frame: a target at 90 degrees and an
        // own yaw of -90 make the locked camera look along +Z.
        Vec3 ownEuler;
        // The target, plus the offset turned by the binding frame, minus forward times the
        // distance. In the first case the offset (1, 2, 0) turns into (0, 2, -1), and (10, 2, -1)
        // - 5 x (1, 0, 0) = (5, 2, -1). In world space the offset is not turned, which gives (11,
        // 2, 0) before the distance is taken off.
        Vec3 position;
        Vec3 forward;
    };
    // The target stands at (10, 0, 0) turned 90 degrees to the right (its forward is +X).
    const Case cases[] = {
        {"locked, level", BindingMode::LockToTargetWithWorldUp, {0, 0, 0}, {5, 2, -1}, {1, 0, 0}},
        {"locked, own yaw", BindingMode::LockToTargetWithWorldUp, {0, -90, 0}, {10, 2, -6}, {0, 0, 1}},
        {"world, level", BindingMode::WorldSpace, {0, 0, 0}, {11, 2, -5}, {0, 0, 1}},
        {"world, own yaw", BindingMode::WorldSpace, {0, 90, 0}, {6, 2, 0}, {1, 0, 0}},
    };
    Transform& target = MakeTarget(Vec3(10, 0, 0), 90.0f);
    VirtualCamera& vcam = MakeFollowing(target, BindingMode::WorldSpace);
    body->trackedObjectOffset = Vec3(1, 2, 0);
    body->cameraDistance = 5.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body->bindingMode = c.mode;
        vcam.transform().SetRotation(Quaternion::Euler(c.ownEuler));
        // One camera serves all the cases, so each starts without the state left by the case
        // before.
        vcam.PreviousStateIsValid(false);
        vcam.UpdateState(1.0f / 60.0f);
        ExpectNear(vcam.state().position, c.position);
        ExpectNear(vcam.state().rotation * Vector3::forward(), c.forward);
    }
    // The camera's own transform is the designer's input, not an output.
    ExpectNear(vcam.transform().position(), Vec3(100, 100, 100));
}

TEST_F(VirtualCameraTest, TheLockedFrameKeepsTheHeadingOfATargetPitchedStraightUpOrDown) {
    FramingTransposer& transposer = GameObject::Create("Body").AddComponent<FramingTransposer>();
    for (float pitch : {-90.0f, 90.0f}) {
        SCOPED_TRACE(pitch);
        // Pitched by 90 degrees, the target's forward axis is vertical and has no direction left
        // on the ground, so the heading of 30 degrees cannot be read from that axis alone.
        const Quat binding = transposer.BindingRotation(Quaternion::Euler(pitch, 30.0f, 0.0f));
        ExpectSameRotation(binding, Quaternion::Euler(0.0f, 30.0f, 0.0f), 0.05f);
    }
    // At an ordinary tilt the pitch of 20 and the roll of 15 degrees are dropped and the yaw
    // stays.
    ExpectSameRotation(transposer.BindingRotation(Quaternion::Euler(20.0f, -60.0f, 15.0f)),
                       Quaternion::Euler(0.0f, -60.0f, 0.0f), 0.05f);
}

TEST_F(VirtualCameraTest, DampingClosesNinetyNinePercentOfAGapInItsTimeAtAnyFrameRate) {
    // Per axis of the camera's frame: x rigid, y one second, z two seconds.
    for (float dt : {1.0f / 60.0f, 1.0f / 20.0f, 0.25f}) {
        SCOPED_TRACE(dt);
        Transform& target = MakeTarget(Vec3(0, 0, 0));
        VirtualCamera& vcam = MakeFollowing(target, BindingMode::WorldSpace, Vec3(0, 1, 2));
        // With no distance the camera's position is the tracked point itself, so the gap can be
        // read straight from it.
        body->cameraDistance = 0.0f;
        // This first update snaps onto the target. Without it the move below would have no earlier
        // state to be damped from.
        vcam.UpdateState(dt);
        ExpectNear(vcam.state().position, Vec3(0, 0, 0));
        target.SetPosition(Vec3(3, 3, 3));
        // One second of updates: 60, 20 or 4 steps. Rounding guards against a quotient that lands
        // just below the whole number.
        const int steps = int(std::lround(1.0f / dt));
        for (int i = 0; i < steps; ++i) vcam.UpdateState(dt);
        // After 1 s, y has 1% of its gap of 3 left, which is 0.03. For z that is half of its two
        // seconds, so the square root of 1%, a tenth, is left: 0.3.
        ExpectNear(vcam.state().position, Vec3(3.0f, 3.0f - 0.03f, 3.0f - 0.3f), 1e-3f);
        // Nine more seconds make ten in all, which leaves z with 0.01^5 of its gap.
        for (int i = 0; i < steps * 9; ++i) vcam.UpdateState(dt);
        ExpectNear(vcam.state().position, Vec3(3, 3, 3), 1e-3f);
        Object::DestroyImmediate(&vcam.gameObject());
        Object::DestroyImmediate(&target.gameObject());
    }
}

TEST_F(VirtualCameraTest, DampingActsAlongTheCamerasOwnAxes) {
    Transform& target = MakeTarget(Vec3(0, 0, 0), 90.0f);
    VirtualCamera& vcam = MakeFollowing(target, BindingMode::LockToTargetWithWorldUp, Vec3(0, 0, 5));
    body->cameraDistance = 0.0f;
    vcam.UpdateState(0.1f);
    // The camera looks along +X: a move along X is along its forward (damped), one along Z is sideways.
    target.SetPosition(Vec3(0, 0, 4));
    vcam.UpdateState(0.1f);
    // Sideways damping is 0, so the whole move of 4 is made in one update.
    ExpectNear(vcam.state().position, Vec3(0, 0, 4));
    target.SetPosition(Vec3(4, 0, 4));
    vcam.UpdateState(0.1f);
    // A step of 0.1 s against 5 s closes 1 - 0.01^0.02, about 9% of the gap, so x reaches roughly
    // 0.35.
    EXPECT_LT(vcam.state().position.x, 1.0f);
}

TEST_F(VirtualCameraTest, AnActivationSnapsTheNextUpdateWithoutDamping) {
    Transform& target = MakeTarget(Vec3(0, 0, 0));
    VirtualCamera& vcam = MakeFollowing(target, BindingMode::WorldSpace, Vec3(3, 3, 3));
    body->cameraDistance = 10.0f;
    vcam.UpdateState(1.0f / 60.0f);
    // The first update places the camera at once.
    ExpectNear(vcam.state().position, Vec3(0, 0, -10));

    target.SetPosition(Vec3(50, 0, 0));
    vcam.UpdateState(1.0f / 60.0f);
    // One frame against 3 s closes about 2.5% of the 50 units, roughly 1.3.
    EXPECT_LT(vcam.state().position.x, 5.0f) << "a live camera is damped";

    // Switching the object off and on has to discard the earlier state, or the camera would glide
    // over from where it was last seen.
    vcam.gameObject().SetActive(false);
    vcam.gameObject().SetActive(true);
    vcam.UpdateState(1.0f / 60.0f);
    ExpectNear(vcam.state().position, Vec3(50, 0, -10));

    target.SetPosition(Vec3(0, 0, 0));
    // The same reset, asked for directly while the camera stays active.
    vcam.PreviousStateIsValid(false);
    vcam.UpdateState(1.0f / 60.0f);
    ExpectNear(vcam.state().position, Vec3(0, 0, -10));
}

}  // namespace
}  // namespace engine::testing
