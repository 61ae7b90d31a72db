// The auxiliary camera rigs: the chase camera's opening half second of shake (repeatable for a seed),
// its critically damped follow of the selected anchor, its slower follow while rotation is disabled,
// its anchor selection and roll; the plain follow camera's fixed fraction per physics step; and the
// constraint that turns its object with the main camera after every update and gives its canvas the
// main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "game/camera/camera_constraint.h"
#include "game/camera/camera_controller.h"
#include "game/camera/chase_cam.h"

namespace {

using engine::Vec3;

// Holds the application, an empty scene and the helpers that place points and cameras in it. The
// tests set component fields directly and then run frames, 60 to the second.
class RigTest : public ::testing::Test {
protected:
    RigTest() {
        engine::SceneManager::Register("Main", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Main");
    }
    // Shutting down in the destructor's body ends the application while the fixture's other
    // members still exist.
    ~RigTest() override { app.Shutdown(); }

    engine::Transform& Point(const char* name, Vec3 position) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.transform().SetPosition(position);
        return object.transform();
    }
    // A chase camera at the origin with two anchors, looking at a target ahead.
    ChaseCam& MakeChaseCam(bool shake) {
        // Each call replaces the stored anchors and target, so they belong to the camera made
        // last. The points stay owned by their scene objects.
        anchors = {&Point("anchor 0", Vec3(0, 3, -8)), &Point("anchor 1", Vec3(5, 3, -8))};
        target = &Point("target", Vec3(0, 0, 20));
        engine::GameObject& object = engine::GameObject::Create("chase cam");
        ChaseCam& cam = object.AddComponent<ChaseCam>();
        for (engine::Transform* anchor : anchors) cam.moveTo.emplace_back(anchor);
        cam.lookAt = target;
        // With no shake time left the camera follows from its first frame, which keeps random
        // offsets out of the follow tests.
        if (!shake) cam.shakeDuration = 0.0f;
        return cam;
    }
    static float Distance(const engine::Transform& a, const engine::Transform& b) {
        return glm::length(a.position() - b.position());
    }

    engine::Application app;
    std::vector<engine::Transform*> anchors;
    engine::Transform* target = nullptr;
};

// The shake time runs down by one frame's length per frame, so 0.5 s must take 30 frames. Until it
// is used up the follow does not run, which the untouched mVelocity shows.
TEST_F(RigTest, TheChaseCamOpensWithHalfASecondOfShakeThenFollows) {
    ChaseCam& cam = MakeChaseCam(true);
    std::vector<Vec3> shaken;
    while (cam.shakeDuration > 0.0f) {
        app.RunFrame();
        shaken.push_back(cam.transform().position());
        // Ends the test if the shake time does not run down, where the loop would otherwise spin
        // forever.
        ASSERT_LT(shaken.size(), 40u) << "the shake must end";
    }
    EXPECT_EQ(shaken.size(), 30u) << "0.5 s at 60 frames a second";
    EXPECT_NE(shaken[0], shaken[1]) << "a random offset every frame";
    EXPECT_EQ(cam.mVelocity, Vec3(0.0f)) << "no follow while shaking";

    // Four seconds are eight times the 0.5 s smoothing time, so the follow has settled on the
    // anchor.
    app.RunFrames(240);
    EXPECT_LT(Distance(cam.transform(), *anchors[0]), 0.01f);
    // Both vectors have length one, so a dot product of 1 means the camera looks exactly along the
    // line to its target.
    EXPECT_NEAR(
        glm::dot(cam.transform().forward(), glm::normalize(target->position() - cam.transform().position())),
        1.0f, 1e-4f)
        << "looking at its target";
}

TEST_F(RigTest, TheShakeRepeatsForTheSameSeed) {
    // Each run seeds the generator before making its own camera and starts it at the origin, so
    // the seed decides the random offset. The camera is destroyed before the next run.
    auto run = [&](uint32_t seed) {
        engine::Random::InitState(seed);
        ChaseCam& cam = MakeChaseCam(true);
        cam.transform().SetPosition(Vec3(0.0f));
        app.RunFrame();
        const Vec3 position = cam.transform().position();
        engine::Object::DestroyImmediate(&cam.gameObject());
        return position;
    };
    EXPECT_EQ(run(7), run(7));
}

// The slower time is worked out from chaseTimeReserve, the first smoothing time, and not from the
// current one: 4 times 0.5 is 2.0, whereas multiplying the current time on three calls would give
// 32.
TEST_F(RigTest, DisablingRotationFollowsFourTimesSlowerAndEnablingRestoresTheFirstSmoothingTime) {
    ChaseCam& cam = MakeChaseCam(false);
    EXPECT_FLOAT_EQ(cam.chaseTimeReserve, 0.5f);
    for (int i = 0; i < 3; ++i) cam.DisableRotation();
    EXPECT_FLOAT_EQ(cam.chaseTime, 2.0f) << "four times the first time, however often it is called";
    app.RunFrames(30);
    const float slow = Distance(cam.transform(), *anchors[0]);

    cam.EnableRotation();
    cam.EnableRotation();
    EXPECT_FLOAT_EQ(cam.chaseTime, 0.5f);
    // Position and velocity go back to their starting values, so both 30-frame runs cover the same
    // way and their remaining distances can be compared.
    cam.transform().SetPosition(Vec3(0.0f));
    cam.mVelocity = Vec3(0.0f);
    app.RunFrames(30);
    const float fast = Distance(cam.transform(), *anchors[0]);
    EXPECT_LT(fast, slow * 0.5f);
}

// The cases run in order on one camera, and a refused index keeps the mode before it. With two
// anchors just 0 and 1 are taken: 2 leaves mode 1 standing, and after 0 both -1 and 5 leave mode
// 0.
TEST_F(RigTest, SetCameraModeTakesOnlyTheIndexOfAnAnchor) {
    ChaseCam& cam = MakeChaseCam(false);
    struct Case {
        int32_t asked;
        int32_t mode;
    };
    const Case cases[] = {{1, 1}, {2, 1}, {0, 0}, {-1, 0}, {5, 0}, {1, 1}};
    for (const Case& c : cases) {
        cam.SetCameraMode(c.asked);
        EXPECT_EQ(cam.cameraMode, c.mode) << c.asked;
    }
    app.RunFrames(240);
    EXPECT_LT(Distance(cam.transform(), *anchors[1]), 0.01f) << "follows anchor 1";

    cam.Finish();
    // The points have no parent, so local and world positions agree. The second check shows that
    // the other anchor was not moved.
    EXPECT_EQ(anchors[1]->localPosition(), Vec3(-6.0f, 0.0f, 0.0f));
    EXPECT_EQ(anchors[0]->position(), Vec3(0, 3, -8));
}

TEST_F(RigTest, ShakeHoldsTheCameraAboutItsPlaceRelativeToTheAnchor) {
    ChaseCam& cam = MakeChaseCam(false);
    app.RunFrames(240);
    cam.shakeAmount = 0.0f;  // only the held offset
    // One unit to the side gives the camera an offset from its anchor to hold. Placed right on the
    // anchor, holding the offset and snapping to the anchor would look the same.
    cam.transform().SetPosition(anchors[0]->position() + Vec3(1, 0, 0));
    const Vec3 before = cam.transform().localPosition();
    cam.Shake();
    EXPECT_FLOAT_EQ(cam.shakeDuration, 0.5f);
    app.RunFrame();
    EXPECT_NEAR(glm::length(cam.transform().localPosition() - before), 0.0f, 1e-4f);
    // With the frame above this makes 41 frames. The shake takes 30 of them, which leaves 11 of
    // following, enough to bring the distance from 1 to below 0.9.
    app.RunFrames(40);
    EXPECT_LE(cam.shakeDuration, 0.0f);
    EXPECT_LT(Distance(cam.transform(), *anchors[0]), 0.9f) << "following again";
}

TEST_F(RigTest, TheRollFollowsTheUpOfItsObject) {
    ChaseCam& cam = MakeChaseCam(false);
    engine::Transform& roll = Point("roll", Vec3(0.0f));
    // A roll of 30 degrees about the view axis tips the up vector sideways by sin 30, or 0.5.
    // Anchor 0 and the target share x = 0, so an untilted camera would have an up.x near 0 and
    // fail the last check.
    roll.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 30.0f));
    cam.rollTo = &roll;
    app.RunFrames(300);
    const Vec3 up = cam.transform().up();
    const Vec3 wanted = roll.up();
    const Vec3 forward = cam.transform().forward();
    // The camera's up is the wanted up made square to the view direction.
    const Vec3 expected = glm::normalize(wanted - forward * glm::dot(wanted, forward));
    EXPECT_NEAR(glm::dot(up, expected), 1.0f, 1e-3f);
    EXPECT_GT(std::abs(up.x), 0.3f) << "tilted, not world up";
}

// Counts the physics steps, to compare with what the follow camera did in them.
class StepCounter : public engine::Behaviour {
public:
    int steps = 0;

protected:
    void FixedUpdate() override { ++steps; }
};

TEST_F(RigTest, TheFollowCameraClosesTheSameFractionEveryPhysicsStepWhateverItsLength) {
    const float saved = engine::Time::fixedDeltaTime();
    for (float step : {0.02f, 0.005f}) {
        engine::Time::SetFixedDeltaTime(step);
        engine::Transform& followed = Point("followed", Vec3(0, 0, 0));
        engine::GameObject& object = engine::GameObject::Create("follow cam");
        object.transform().SetPosition(Vec3(40, 2, -5));
        // The counter supplies the exponent below, so the test does not have to assume how many
        // physics steps fit into six frames.
        auto& counter = object.AddComponent<StepCounter>();
        auto& cam = object.AddComponent<CameraController>();
        cam.target = &followed;
        cam.offset = Vec3(0, 2, -5);
        app.RunFrames(6);
        ASSERT_GT(counter.steps, 0);
        const float remaining = glm::length(object.transform().position() - Vec3(0, 2, -5));
        EXPECT_NEAR(remaining, 40.0f * std::pow(0.875f, static_cast<float>(counter.steps)), 1e-3f)
            << "step " << step;
        EXPECT_NEAR(glm::dot(object.transform().forward(),
                             glm::normalize(followed.position() - object.transform().position())),
                    1.0f, 1e-4f);
        // Both objects go before the next step length is tried, so that pass starts again from 40
        // units with a fresh counter.
        engine::Object::DestroyImmediate(&object);
        engine::Object::DestroyImmediate(&followed.gameObject());
    }
    // The fixed step is shared by the whole process and would otherwise carry over into later
    // tests.
    engine::Time::SetFixedDeltaTime(saved);
}

TEST_F(RigTest, TheFollowCameraWithoutATargetStaysPut) {
    engine::GameObject& object = engine::GameObject::Create("follow cam");
    object.transform().SetPosition(Vec3(1, 2, 3));
    object.AddComponent<CameraController>();
    app.RunFrames(10);
    EXPECT_EQ(object.transform().position(), Vec3(1, 2, 3));
}

// Turns the main camera in its late update, as a rig that moves last in the frame would.
class LateTurner : public engine::Behaviour {
public:
    float degreesPerFrame = 3.0f;

protected:
    // The extra degree about z adds roll, so a constraint that copied just the heading would drift
    // away from the camera.
    void LateUpdate() override { transform().Rotate(Vec3(0.0f, degreesPerFrame, 1.0f)); }
};

class ConstraintTest : public RigTest {
protected:
    engine::Camera& MakeMainCamera() {
        engine::GameObject& eye = engine::GameObject::Create("Main Camera");
        eye.SetTag(engine::Camera::kMainCameraTag);
        eye.AddComponent<LateTurner>();
        return eye.AddComponent<engine::Camera>();
    }
    CameraConstraint& MakeLabel(bool registerCamera) {
        engine::GameObject& label = engine::GameObject::Create("label");
        // The label stays inactive until its canvas and the flag are in place, so the constraint
        // becomes active with registerCamera already decided.
        label.SetActive(false);
        // The member follows the label made last, so a test that makes two labels checks the
        // canvas of the second.
        canvas = &label.AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::RenderMode::WorldSpace);
        auto& constraint = label.AddComponent<CameraConstraint>();
        constraint.registerCameraToCanvas = registerCamera;
        label.SetActive(true);
        return constraint;
    }
    // The angle between two rotations is twice the arc cosine of their dot product. The absolute
    // value is needed because q and -q are the same rotation, and the cap at 1 keeps a rounding
    // excess from turning acos into NaN.
    static float Degrees(engine::Quat a, engine::Quat b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }

    engine::Canvas* canvas = nullptr;
};

TEST_F(ConstraintTest, ItTurnsWithTheMainCameraAfterEveryUpdateAndGivesItsCanvasTheCamera) {
    engine::Camera& camera = MakeMainCamera();
    CameraConstraint& constraint = MakeLabel(true);
    // No frame has run yet, so the canvas must have received its camera when the label was
    // activated.
    EXPECT_EQ(canvas->worldCamera(), &camera);
    EXPECT_EQ(constraint.camera.Get(), &camera.transform());
    for (int i = 0; i < 10; ++i) {
        app.RunFrame();
        // The camera turns by about 3 degrees in each late update. A constraint that copied the
        // rotation before that would trail by one turn, far above this tolerance.
        EXPECT_LT(Degrees(constraint.transform().rotation(), camera.transform().rotation()), 1e-3f)
            << "the turn of this frame's late update included, frame " << i;
    }

    constraint.SetEnabled(false);
    const engine::Quat held = constraint.transform().rotation();
    // The camera keeps turning during these five frames, so an unchanged label shows that the
    // constraint really stopped. After it is enabled again, a single frame must make up the whole
    // difference.
    app.RunFrames(5);
    EXPECT_EQ(constraint.transform().rotation(), held) << "not while disabled";
    constraint.SetEnabled(true);
    app.RunFrame();
    EXPECT_LT(Degrees(constraint.transform().rotation(), camera.transform().rotation()), 1e-3f);
}

TEST_F(ConstraintTest, WithoutRegisteringTheCanvasKeepsItsCameraAndWithoutAMainCameraNothingHappens) {
    // This label is made before any main camera exists, so it has nothing to find and must keep
    // its rotation.
    CameraConstraint& lonely = MakeLabel(true);
    const engine::Quat start = lonely.transform().rotation();
    app.RunFrames(3);
    EXPECT_EQ(canvas->worldCamera(), nullptr);
    EXPECT_TRUE(lonely.camera.IsNone());
    EXPECT_EQ(lonely.transform().rotation(), start);

    MakeMainCamera();
    // Now a main camera does exist, so the flag alone keeps it from the new label's canvas.
    MakeLabel(false);
    EXPECT_EQ(canvas->worldCamera(), nullptr);
}

}  // namespace
