/*
 * Calls the camera director directly, with no events involved, and checks what arrives at the
 * parts it steers: the live virtual camera, its noise, its framing transposer and the animator.
 * Most tests first let InitializeWithDefaultCamera open a Default camera, because the setters act
 * on whatever camera is live at that moment. Values set at once are read straight after the call,
 * while blended ones are read after running frames of 1/60 s. Checks on the main camera need a
 * frame as well, since the brain has to carry the virtual camera's pose over to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "camera_test_support.h"
#include "engine/anim/animator.h"
#include "engine/core/errors.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/time.h"

namespace Game::testing {
namespace {

class DirectorCameraTest : public DirectorTest {};

TEST_F(DirectorCameraTest, TheNoiseAmplitudeIsSetAtOnceSmoothedOrAnimated) {
    engine::VirtualCamera& live = InitializeWithDefaultCamera();
    engine::CameraNoise& shake = *live.GetComponent<engine::CameraNoise>();
    // Initialisation has picked up the noise component of the camera it made live, so the calls
    // below can be read back from `shake`.
    ASSERT_EQ(director->noise, &shake);
    app.RunFrame();  // one frame, so that the frame time is 1/60 s

    director->SetNoiseAmplitude(2.0f);
    EXPECT_FLOAT_EQ(shake.amplitudeGain, 2.0f);
    // One smoothing step: 1/60 s at speed 6 closes a tenth of the gap.
    director->SetNoiseAmplitude(4.0f, 6.0f);
    // The gap is 4 - 2 = 2 and the step is 6 / 60 = 0.1 of it, which gives 2 + 0.2 = 2.2.
    EXPECT_FLOAT_EQ(shake.amplitudeGain, 2.2f);
    // 1000 / 60 is about 16.7 gaps; without the clamp the gain would shoot far past -8.
    director->SetNoiseAmplitude(-8.0f, 1000.0f);
    EXPECT_FLOAT_EQ(shake.amplitudeGain, -8.0f) << "the step is clamped to the whole gap";

    director->SetNoiseAmplitude(0.0f);
    director->SetNoiseAmplitude(3.0f, 1.0f, engine::Ease::Linear);
    RunSeconds(0.5f);
    // Half of a linear second from 0 to 3. One frame adds 0.05, so the tolerance allows for two
    // frames.
    EXPECT_NEAR(shake.amplitudeGain, 1.5f, 0.1f);
    // Any later call stops the animation where it is.
    director->SetNoiseAmplitude(5.0f, 0.0f);
    // Read after the call, so the check doesn't depend on what the call itself did to the gain. An
    // animation left running would reach 3 within the next second.
    const float stopped = shake.amplitudeGain;
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(shake.amplitudeGain, stopped);

    director->SetNoiseAmplitude(3.0f, 1.0f, engine::Ease::Linear);
    // A tenth of a second more than the animation takes, so the end value can be compared without
    // a frame's tolerance.
    RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(shake.amplitudeGain, 3.0f);
}

TEST_F(DirectorCameraTest, TheSpeedShakeGrowsWithSpeedUpToTheFullAmplitude) {
    engine::VirtualCamera& live = InitializeWithDefaultCamera();
    engine::CameraNoise& shake = *live.GetComponent<engine::CameraNoise>();
    director->maxSpeed = 100.0f;
    director->maxAmplitude = 2.0f;
    struct Case {
        float speed;
        float gain;
    };
    // The gain is speed / maxSpeed, held between 0 and 1, times maxAmplitude: 50 gives 0.5 * 2 =
    // 1, 250 is held at 1 * 2 = 2, and a negative speed gives 0.
    for (const Case& c : {Case{50, 1.0f}, Case{250, 2.0f}, Case{-10, 0.0f}, Case{0, 0.0f}}) {
        director->SetSpeedNoiseAmplitude(c.speed);
        EXPECT_FLOAT_EQ(shake.amplitudeGain, c.gain) << "at speed " << c.speed;
    }
    // With no top speed there is nothing to divide by; the shake has to rest at 0 instead of going
    // to the full amplitude or to infinity.
    director->maxSpeed = 0.0f;
    director->SetSpeedNoiseAmplitude(50.0f);
    EXPECT_FLOAT_EQ(shake.amplitudeGain, 0.0f);
}

TEST_F(DirectorCameraTest, TheShakeOfTheLiveCameraReachesTheMainCamera) {
    engine::VirtualCamera& live = InitializeWithDefaultCamera();
    // The transposer would move the camera by itself; with it off, a change of position can be put
    // down to the shake.
    live.GetComponent<engine::FramingTransposer>()->SetEnabled(false);
    // The gain is zeroed before the frame that records `still`, so that the reference pose carries
    // no shake.
    director->SetNoiseAmplitude(0.0f);
    app.RunFrame();
    const engine::Vec3 still = camera->transform().position();
    director->SetNoiseAmplitude(5.0f);
    app.RunFrames(10);
    EXPECT_GT(engine::Vector3::Distance(camera->transform().position(), still), 1e-3f);
}

TEST_F(DirectorCameraTest, ACameraWithoutNoiseIgnoresTheShake) {
    engine::VirtualCamera& plain = MakeVirtualCamera("Plain", false);
    director->cameras = {CameraState{"Default", &plain, false, {}}};
    director->OnSceneLoadComplete();
    // A camera without the component leaves the director's noise null, and both the immediate and
    // the animated call have to cope with that.
    EXPECT_EQ(director->noise, nullptr);
    EXPECT_NO_THROW(director->SetNoiseAmplitude(1.0f));
    EXPECT_NO_THROW(director->SetNoiseAmplitude(1.0f, 2.0f, engine::Ease::Linear));
}

TEST_F(DirectorCameraTest, APresetBlendsRotationOffsetAndDistanceTogetherAndANewOneStopsIt) {
    engine::VirtualCamera& live = InitializeWithDefaultCamera();
    engine::FramingTransposer& body = *live.GetComponent<engine::FramingTransposer>();
    // A start at 350 degrees makes the path matter: blending the bare numbers down to 10 would
    // pass through 180 at half time.
    live.transform().SetLocalEulerAngles(engine::Vec3(0, 350, 0));
    body.trackedObjectOffset = engine::Vec3(0, 0, 0);
    body.cameraDistance = 10.0f;
    FramingTransposerData standard;
    standard.name = "Default";
    standard.offset = engine::Vec3(0, 2, 0);
    standard.rotation = engine::Vec3(10, 0, 0);
    standard.distance = 8.0f;
    standard.duration = 0.5f;
    standard.ease = engine::Ease::Linear;
    FramingTransposerData customer = standard;
    customer.name = "Customer";
    customer.offset = engine::Vec3(4, 2, 0);
    customer.rotation = engine::Vec3(0, 10, 0);
    customer.distance = 20.0f;
    customer.duration = 1.0f;
    // Customer stands second. With two presets, state 2 at the end of this test is the first one
    // out of range.
    director->transposerDatas = {standard, customer};

    director->SetTransposerData(TransposerStates::Customer);
    EXPECT_EQ(director->currentTransposer.name, "Customer");
    RunSeconds(0.5f);
    // Half of the linear second: the offset's x is midway from 0 to 4, and the distance midway
    // from 10 to 20.
    EXPECT_NEAR(body.trackedObjectOffset.x, 2.0f, 0.1f);
    EXPECT_NEAR(body.cameraDistance, 15.0f, 0.3f);
    // From 350 to 10 degrees the short way, through 0.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, live.transform().localEulerAngles().y), 0.0f, 0.6f);

    // Customer's blend still has half a second to go, just as long as Default's takes. If it were
    // not stopped, both would write the same fields on every frame until the end.
    director->SetTransposerData(TransposerStates::Default);
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(body.cameraDistance, 8.0f) << "the stopped blend does not fight the new one";
    EXPECT_EQ(body.trackedObjectOffset, engine::Vec3(0, 2, 0));
    EXPECT_LT(
        engine::Quaternion::Angle(live.transform().localRotation(), engine::Quaternion::Euler(10, 0, 0)),
        0.01f);

    // Sets the distance directly, with no blend, so the value is there without running a frame.
    director->SetDistance(3.0f);
    EXPECT_EQ(body.cameraDistance, 3.0f);
    EXPECT_THROW(director->SetTransposerData(static_cast<TransposerStates>(2)), engine::IndexError);
}

TEST_F(DirectorCameraTest, FollowAndLookAtGoToTheLiveCamera) {
    engine::VirtualCamera& live = InitializeWithDefaultCamera();
    engine::Transform& car = engine::GameObject::Create("Car").transform();
    car.SetPosition(engine::Vec3(0, 0, 30));
    director->SetFollow(&car);
    director->SetLookAt(&car);
    EXPECT_EQ(live.Follow, &car);
    EXPECT_EQ(live.LookAt, &car);
    app.RunFrame();
    // The dot product of two unit vectors is 1 only when they point the same way, so the main
    // camera looks straight at the car.
    EXPECT_NEAR(
        engine::Vector3::Dot(camera->transform().forward(),
                             engine::Vector3::Normalize(car.position() - camera->transform().position())),
        1.0f, 1e-3f);
    director->SetFollow(nullptr);
    EXPECT_TRUE(live.Follow.IsNone());
}

TEST_F(DirectorCameraTest, OperationsOnTheLiveCameraNeedOne) {
    // The scene is not initialised here, so there is no live camera, no noise and an empty camera
    // list.
    EXPECT_THROW(director->SetFollow(nullptr), engine::NullReferenceError);
    EXPECT_THROW(director->SetDistance(1.0f), engine::NullReferenceError);
    EXPECT_THROW(director->SetCamera(CameraStates::Default, false), engine::IndexError);
    // An entry that exists but holds no camera fails differently from a missing entry: a null
    // reference instead of an index error.
    director->cameras = {CameraState{"Default", nullptr, false, {}}};
    EXPECT_THROW(director->SetCamera(CameraStates::Default, false), engine::NullReferenceError);
    engine::VirtualCamera& bare = engine::GameObject::Create("Bare").AddComponent<engine::VirtualCamera>();
    director->cameras = {CameraState{"Default", &bare, false, {}}};
    // Switching to a camera without a transposer is allowed; the error comes only when a call
    // needs the transposer.
    director->SetCamera(CameraStates::Default, false);
    EXPECT_THROW(director->SetDistance(1.0f), engine::NullReferenceError) << "no framing transposer";
}

TEST_F(DirectorCameraTest, JumpAndLandingPlayTheirStatesFromTheStart) {
    auto clip = [](const char* name) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = name;
        c->length = 1.0f;
        c->tracks = {engine::AnimationTrack{
            "", engine::AnimatedProperty::LocalScale, {{0.0f, {1, 1, 1}}, {1.0f, {2, 2, 2}}}}};
        return c;
    };
    auto controller = std::make_shared<engine::AnimatorController>();
    // The director plays its jump and landing by state name, so these names must match the ones
    // checked below.
    controller->states = {engine::AnimatorState{"Idle", clip("Idle"), {}, 1.0f},
                          engine::AnimatorState{"JumpFov", clip("JumpFov"), {}, 1.0f},
                          engine::AnimatorState{"LandingFov", clip("LandingFov"), {}, 1.0f}};
    engine::Animator& animator = director->gameObject().AddComponent<engine::Animator>();
    // The animator is in place before the director is initialised, and the director is expected to
    // hold it afterwards.
    animator.SetController(controller);
    InitializeWithDefaultCamera();
    EXPECT_EQ(director->animator, &animator);

    director->JumpFov();
    EXPECT_EQ(animator.currentStateName(), "JumpFov");
    // Twenty frames take the one-second clip a third of the way, so the second JumpFov has
    // something to rewind.
    app.RunFrames(20);
    EXPECT_GT(animator.normalizedTime(), 0.0f);
    director->JumpFov();
    EXPECT_EQ(animator.normalizedTime(), 0.0f);
    director->LandingFov();
    EXPECT_EQ(animator.currentStateName(), "LandingFov");

    // Without an animator the calls do nothing.
    engine::Object::DestroyImmediate(&animator);
    // The director was holding this animator when it was destroyed, so the dead reference has to
    // count as none.
    EXPECT_NO_THROW(director->JumpFov());
}

}  // namespace
}  // namespace Game::testing
