/*
 * Checks how a camera brain picks one of several virtual cameras and drives the real camera from
 * it. Tests change priorities, enabling or positions and then run frames: ActiveVirtualCamera
 * answers at once from the present state, while the live camera, pose and lens follow in the next
 * frame. A switch cuts or blends depending on the brain's blend time, and blends are timed by
 * counting frames, 60 to the second.
 */
#include "engine/camera/camera_brain.h"

#include <gtest/gtest.h>

#include <functional>

#include "camera_test_support.h"
#include "engine/core/time.h"

namespace engine::testing {
namespace {

class CameraBrainTest : public CameraWorld {};

TEST_F(CameraBrainTest, TheHighestPriorityIsActiveAndTiesGoToTheLatestActivation) {
    CameraBrain& brain = MakeBrain();
    EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);
    VirtualCamera& a = MakeVirtualCamera("A", 10);
    VirtualCamera& b = MakeVirtualCamera("B", 20);
    VirtualCamera& c = MakeVirtualCamera("C", 20);
    struct Step {
        const char* what;
        std::function<void()> change;
        VirtualCamera* expected;
    };
    // The steps build on one another, so their order cannot change. Enabling the component and
    // activating its object both count as an activation: when B and then C come back, C is the
    // later one and wins the tie at 20.
    const Step steps[] = {
        {"C came last among the 20s", [] {}, &c},
        {"B reactivated", [&] { b.SetEnabled(false), b.SetEnabled(true); }, &b},
        {"B's object deactivated", [&] { b.gameObject().SetActive(false); }, &c},
        {"A raised above", [&] { a.priority = 30; }, &a},
        {"A disabled", [&] { a.SetEnabled(false); }, &c},
        {"B back, then C reactivated",
         [&] {
             b.gameObject().SetActive(true), c.gameObject().SetActive(false), c.gameObject().SetActive(true);
         },
         &c},
        {"C destroyed", [&] { Object::DestroyImmediate(&c.gameObject()); }, &b},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(brain.ActiveVirtualCamera(), step.expected);
        app.RunFrame();
        EXPECT_EQ(brain.LiveVirtualCamera(), step.expected);
        EXPECT_TRUE(step.expected->isLive());
    }
    // A was live in the fourth step, so this shows that the flag is taken away once another camera
    // takes over.
    EXPECT_FALSE(a.isLive());
}

TEST_F(CameraBrainTest, TheMainCameraTakesThePoseAndLensOfTheLiveCamera) {
    MakeBrain();
    VirtualCamera& vcam = MakeVirtualCamera("Side", 10, Vec3(4, 5, 6));
    vcam.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // The four values are field of view, near plane, far plane and dutch, in that order.
    vcam.lens = LensSettings{35.0f, 0.5f, 800.0f, 0.0f};
    app.RunFrame();
    ExpectNear(CameraPosition(), Vec3(4, 5, 6));
    ExpectSameRotation(camera->transform().rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(camera->fieldOfView, 35.0f);
    EXPECT_EQ(camera->nearClipPlane, 0.5f);
    EXPECT_EQ(camera->farClipPlane, 800.0f);

    // The dutch rolls the picture about the view direction.
    vcam.lens.dutch = 30.0f;
    app.RunFrame();
    // The yaw of 90 degrees points the view along +x. A roll about that axis leaves it there and
    // only tilts the up vector, by the full 30 degrees.
    ExpectNear(camera->transform().forward(), Vec3(1, 0, 0));
    EXPECT_NEAR(Vector3::Angle(camera->transform().up(), Vector3::up()), 30.0f, 1e-3f);
}

TEST_F(CameraBrainTest, ACameraAddedBesideARunningBrainTakesTheLensAtTheNextFrame) {
    GameObject& go = GameObject::Create("Main Camera");
    go.AddComponent<CameraBrain>();
    VirtualCamera& vcam = MakeVirtualCamera("Side", 10, Vec3(4, 5, 6));
    vcam.lens = LensSettings{35.0f, 0.5f, 800.0f, 0.0f};
    app.RunFrame();
    // The brain has already run a frame with no Camera beside it, so it must look again instead of
    // settling for having found none.
    Camera& late = go.AddComponent<Camera>();
    app.RunFrame();
    EXPECT_EQ(late.fieldOfView, 35.0f);
    EXPECT_EQ(late.farClipPlane, 800.0f);
}

TEST_F(CameraBrainTest, ASwitchBlendsPoseAndLensOverTheBlendTimeWithItsEase) {
    CameraBrain& brain = MakeBrain(0.5f, Ease::Linear);
    VirtualCamera& a = MakeVirtualCamera("A", 10, Vec3(0, 0, 0));
    a.lens.fieldOfView = 40.0f;
    app.RunFrame();
    EXPECT_FALSE(brain.isBlending()) << "the first live camera is cut to";

    VirtualCamera& b = MakeVirtualCamera("B", 20, Vec3(10, 0, 0));
    b.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    b.lens.fieldOfView = 80.0f;
    app.RunFrame();
    EXPECT_TRUE(brain.isBlending());
    // The incoming camera counts as live from the switch frame on, although the picture is still
    // entirely the old one; progress starts to grow with the next frame.
    EXPECT_EQ(brain.LiveVirtualCamera(), &b);
    // The switch frame still shows the old camera.
    ExpectNear(CameraPosition(), Vec3(0, 0, 0));

    // 15 frames are 0.25 s, half of the blend, so each value stands midway: x at 5, field of view
    // at 60, yaw at 45 degrees.
    for (int i = 0; i < 15; ++i) app.RunFrame();
    EXPECT_NEAR(brain.blendProgress(), 0.5f, 1e-4f);
    ExpectNear(CameraPosition(), Vec3(5, 0, 0), 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-3f);
    ExpectSameRotation(camera->transform().rotation(), Quaternion::Euler(0, 45, 0), 0.05f);

    for (int i = 0; i < 15; ++i) app.RunFrame();
    EXPECT_FALSE(brain.isBlending());
    ExpectNear(CameraPosition(), Vec3(10, 0, 0));
    EXPECT_EQ(camera->fieldOfView, 80.0f);
}

TEST_F(CameraBrainTest, TheBlendFollowsItsEaseCurve) {
    CameraBrain& brain = MakeBrain(1.0f, Ease::InQuad);
    MakeVirtualCamera("A", 10, Vec3(0, 0, 0));
    app.RunFrame();
    MakeVirtualCamera("B", 20, Vec3(0, 8, 0));
    app.RunFrame();
    // 30 frames are half of the one second blend. InQuad squares the progress, 0.5 * 0.5 = 0.25,
    // so y is 2 where a linear blend would have reached 4.
    for (int i = 0; i < 30; ++i) app.RunFrame();
    EXPECT_TRUE(brain.isBlending());
    EXPECT_NEAR(CameraPosition().y, 8.0f * 0.25f, 1e-3f);
}

TEST_F(CameraBrainTest, WithoutABlendTimeASwitchCuts) {
    CameraBrain& brain = MakeBrain(0.0f);
    MakeVirtualCamera("A", 10, Vec3(0, 0, 0));
    app.RunFrame();
    MakeVirtualCamera("B", 20, Vec3(10, 0, 0));
    // The switch frame itself must already show B, whereas with a blend it would still show A.
    app.RunFrame();
    EXPECT_FALSE(brain.isBlending());
    ExpectNear(CameraPosition(), Vec3(10, 0, 0));
}

TEST_F(CameraBrainTest, AnOutgoingCameraKeepsMovingDuringTheBlendAndASwitchBackStartsFromThePicture) {
    CameraBrain& brain = MakeBrain(1.0f, Ease::Linear);
    Transform& car = MakeTarget(Vec3(0, 0, 0));
    VirtualCamera& chase = MakeVirtualCamera("Chase", 10);
    chase.Follow = &car;
    // Without damping the camera sits exactly 10 units behind its target on z, which makes the
    // positions below computable.
    chase.gameObject().AddComponent<FramingTransposer>().damping = Vec3(0.0f);
    app.RunFrame();
    VirtualCamera& still = MakeVirtualCamera("Still", 20, Vec3(0, 0, 0));
    app.RunFrame();
    // Halfway, with the chased car 6 units on: halfway between the moving chase camera and the still one.
    car.SetPosition(Vec3(6, 0, 0));
    // 30 frames are half of the blend. The chase camera has moved to (6, 0, -10) and the still one
    // is at the origin, so the middle is (3, 0, -5); a chase pose frozen at the switch would give
    // (0, 0, -5).
    for (int i = 0; i < 30; ++i) app.RunFrame();
    ExpectNear(CameraPosition(), Vec3(3, 0, -5), 1e-3f);

    // Back to the chase camera mid-blend: no jump, the new blend starts where the picture is.
    still.SetEnabled(false);
    app.RunFrame();
    EXPECT_TRUE(brain.isBlending());
    ExpectNear(CameraPosition(), Vec3(3, 0, -5), 1e-3f);
    // The new blend takes its full second, 60 frames, even though the one it interrupted was only
    // half done.
    for (int i = 0; i < 60; ++i) app.RunFrame();
    EXPECT_FALSE(brain.isBlending());
    ExpectNear(CameraPosition(), Vec3(6, 0, -10), 1e-3f);
}

TEST_F(CameraBrainTest, ACameraThatGoesLiveIsPlacedWithoutItsStaleDampedState) {
    MakeBrain(0.0f);
    Transform& car = MakeTarget(Vec3(0, 0, 0));
    VirtualCamera& chase = MakeVirtualCamera("Chase", 5);
    chase.Follow = &car;
    chase.gameObject().AddComponent<FramingTransposer>().damping = Vec3(10.0f);
    app.RunFrame();
    ExpectNear(CameraPosition(), Vec3(0, 0, -10));
    VirtualCamera& top = MakeVirtualCamera("Top", 10, Vec3(0, 50, 0));
    app.RunFrame();
    // The car jumps while the chase camera is not live. With damping this heavy, a camera easing
    // over from its old place would still be far from x = 100 one frame after coming back.
    car.SetPosition(Vec3(100, 0, 0));
    app.RunFrame();
    top.SetEnabled(false);
    app.RunFrame();
    ExpectNear(CameraPosition(), Vec3(100, 0, -10));
}

TEST_F(CameraBrainTest, ScaledBlendsWaitWhileTimeStandsStillUnlessTheBrainIgnoresTheTimeScale) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        CameraBrain& brain = MakeBrain(0.5f, Ease::Linear);
        brain.ignoreTimeScale = ignore;
        VirtualCamera& a = MakeVirtualCamera("A", 10, Vec3(0, 0, 0));
        app.RunFrame();
        VirtualCamera& b = MakeVirtualCamera("B", 20, Vec3(10, 0, 0));
        Time::SetTimeScale(0.0f);
        // The first frame makes the switch and the other 30 cover the 0.5 s blend, so a blend on
        // unscaled time is just finished while a scaled one has not moved.
        for (int i = 0; i < 31; ++i) app.RunFrame();
        // The time scale is global, so it is put back before the next round begins.
        Time::SetTimeScale(1.0f);
        EXPECT_EQ(brain.isBlending(), !ignore);
        // Destroyed at once, so that the next round starts without a brain or cameras left over
        // from this one.
        Object::DestroyImmediate(&brain.gameObject());
        Object::DestroyImmediate(&a.gameObject());
        Object::DestroyImmediate(&b.gameObject());
    }
}

TEST_F(CameraBrainTest, ADisabledBrainLeavesTheCameraAlone) {
    CameraBrain& brain = MakeBrain();
    VirtualCamera& vcam = MakeVirtualCamera("A", 10, Vec3(1, 1, 1));
    app.RunFrame();
    brain.SetEnabled(false);
    vcam.transform().SetPosition(Vec3(9, 9, 9));
    app.RunFrame();
    // The camera keeps the last pose the brain wrote to it and does not follow the moved virtual
    // camera, which is no longer live either.
    ExpectNear(CameraPosition(), Vec3(1, 1, 1));
    EXPECT_FALSE(vcam.isLive());
    brain.SetEnabled(true);
    app.RunFrame();
    // The first frame after enabling shows the new pose in full, with no blend from (1, 1, 1).
    ExpectNear(CameraPosition(), Vec3(9, 9, 9));
}

}  // namespace
}  // namespace engine::testing
