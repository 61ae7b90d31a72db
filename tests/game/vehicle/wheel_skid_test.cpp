// A wheel's trail and smoke as its owner feeds it skid values every physics step, drawn by a real
// skid-mark renderer, and the car-side controller that feeds the wheels.
#include "game/vehicle/wheel_skid.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "game/vehicle/skidmark_controller.h"
#include "game/vehicle/skidmarks.h"
#include "game/vehicle/tire_smoke.h"

namespace {

using engine::Vec3;
using Torvik::Skidmarks;
using Torvik::TireSmoke;
using Torvik::WheelSkid;

class WheelSkidTest : public ::testing::Test {
protected:
    WheelSkidTest() {
        engine::SceneManager::Register("Road", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Road");
        // One physics step per frame.
        engine::Time::SetFixedDeltaTime(1.0f / 64.0f);
        // One frame passes before the wheel exists, so the physics clock has already moved when it
        // starts.
        app.RunFrame();
        marks = &engine::GameObject::Create("Skidmarks").AddComponent<Skidmarks>();
        engine::GameObject& wheelObject = engine::GameObject::Create("Wheel");
        wheel = &wheelObject.AddComponent<WheelSkid>();
        engine::GameObject& smokeObject = wheelObject.CreateChild("Smoke");
        particles = &smokeObject.AddComponent<engine::ParticleSystem>();
        smoke = &smokeObject.AddComponent<TireSmoke>();
        wheel->skidmarks = marks;
        wheel->smoke = smoke;
        wheel->normal = Vec3(0.0f, 1.0f, 0.0f);
    }
    ~WheelSkidTest() override {
        app.Shutdown();
        // The step length is a global setting that outlives the application, so it is put back to
        // keep 1/64 from leaking into later tests.
        engine::Time::SetFixedDeltaTime(0.02f);
    }

    // Steps with the wheel sliding forward `spacing` per step.
    void Slide(float skid, int steps, float spacing = 0.5f) {
        // The skid value stays on the wheel after the call, so later frames go on using it. The
        // point moves before each frame, and the default spacing of 0.5 is far enough to add a
        // section and near enough to join the last.
        wheel->skidTotal = skid;
        for (int i = 0; i < steps; ++i) {
            wheel->skidPoint.z += spacing;
            app.RunFrame();
        }
    }

    engine::Application app;
    Skidmarks* marks = nullptr;
    WheelSkid* wheel = nullptr;
    engine::ParticleSystem* particles = nullptr;
    TireSmoke* smoke = nullptr;
};

TEST_F(WheelSkidTest, TheSmokeIsQuietUntilAWheelSlides) {
    // Nothing here assigned the particle system; the smoke component found the one on its own
    // object.
    EXPECT_EQ(smoke->smoke.Get(), particles);
    EXPECT_FALSE(particles->isPlaying());
    // -1 means the wheel has no open trail.
    EXPECT_EQ(wheel->LastSkid(), -1);
}

// `smoking` implies `trail` in every row, since smoke needs the stronger skid.
struct SkidCase {
    float skid;
    bool trail;
    bool smoking;
};

class WheelSkidCaseTest : public WheelSkidTest, public ::testing::WithParamInterface<SkidCase> {};

// A trail whenever the skid is above 0, smoke only above 0.2; a skid above 1 draws at full opacity.
TEST_P(WheelSkidCaseTest, TheSkidDecidesTrailAndSmoke) {
    const SkidCase c = GetParam();
    Slide(c.skid, 3);
    EXPECT_EQ(wheel->LastSkid() >= 0, c.trail);
    EXPECT_EQ(particles->isPlaying(), c.smoking);
    // Three steps 0.5 apart give one section each.
    EXPECT_EQ(marks->NextIndex(), c.trail ? 3 : 0);
    if (c.trail) {
        // A skid of 0.1 gives 25.5, cut to 25; a skid of 2 is held at 1 and gives 255.
        const int expectedAlpha = static_cast<int>(std::min(c.skid, 1.0f) * 255.0f);
        EXPECT_EQ(marks->Section(wheel->LastSkid()).Colour.a, expectedAlpha);
    }
}

// The 0.2 row sits exactly on the smoke limit and must stay without smoke.
INSTANTIATE_TEST_SUITE_P(Skids, WheelSkidCaseTest,
                         ::testing::Values(SkidCase{0.0f, false, false}, SkidCase{0.1f, true, false},
                                           SkidCase{0.2f, true, false}, SkidCase{0.5f, true, true},
                                           SkidCase{2.0f, true, true}));

TEST_F(WheelSkidTest, ASlideIsOneTrailUntilAStepWithoutSkidClosesItAndStopsTheSmoke) {
    Slide(0.5f, 1);
    const int32_t first = wheel->LastSkid();
    Slide(0.5f, 3);
    // Four steps have filled sections 0 to 3, so 3 must link to 2 and, just below, 1 to 0.
    EXPECT_EQ(marks->Section(wheel->LastSkid()).LastIndex, wheel->LastSkid() - 1);
    EXPECT_EQ(marks->Section(first + 1).LastIndex, first);
    EXPECT_TRUE(particles->isPlaying());

    Slide(0.0f, 1);
    // One step without skid is enough to forget the last section, although the wheel kept moving.
    EXPECT_EQ(wheel->LastSkid(), -1);
    EXPECT_FALSE(particles->isPlaying());

    Slide(0.5f, 1);
    EXPECT_EQ(marks->Section(wheel->LastSkid()).LastIndex, -1);
}

TEST_F(WheelSkidTest, AWeakerSlideKeepsTheTrailButStopsTheSmoke) {
    Slide(0.8f, 2);
    ASSERT_TRUE(particles->isPlaying());
    const int32_t before = wheel->LastSkid();
    // 0.15 lies above 0 but below the smoke limit of 0.2, so the two effects part: the new section
    // still links to the one before, while the smoke ends.
    Slide(0.15f, 1);
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_EQ(marks->Section(wheel->LastSkid()).LastIndex, before);
}

TEST_F(WheelSkidTest, PointsCloserThanAQuarterAddNothingAndAJumpStartsANewTrail) {
    Slide(1.0f, 2);
    const int32_t last = wheel->LastSkid();
    // Three steps of 0.05 add up to 0.15 from the last section, still under 0.25, so the wheel
    // keeps its index and no slot is used.
    Slide(1.0f, 3, 0.05f);
    EXPECT_EQ(wheel->LastSkid(), last);
    EXPECT_EQ(marks->NextIndex(), 2);

    // The jump is made by hand and the step itself adds no distance. The point is now 2.15 from
    // the last section, far past the joining limit of about 0.79.
    wheel->skidPoint.z += 2.0f;
    Slide(1.0f, 1, 0.0f);
    EXPECT_NE(wheel->LastSkid(), last);
    EXPECT_EQ(marks->Section(wheel->LastSkid()).LastIndex, -1);
}

TEST_F(WheelSkidTest, WithoutARendererTheWheelDoesNothing) {
    wheel->skidmarks = nullptr;
    // This frame lets the wheel's start run, so the time read below comes from there and not from
    // a physics step.
    app.RunFrame();
    // Its start took the clock.
    const float started = wheel->LastFixedUpdateTime();
    EXPECT_GT(started, 0.0f);
    Slide(1.0f, 3);
    EXPECT_EQ(wheel->LastSkid(), -1);
    EXPECT_FALSE(particles->isPlaying());
    // Without a renderer the step leaves before it records the time, so the value from the start
    // stands.
    EXPECT_EQ(wheel->LastFixedUpdateTime(), started);

    wheel->skidmarks = marks;
    Slide(1.0f, 1);
    // Once a renderer is assigned, the very next step records the time again; the wheel needs no
    // restart.
    EXPECT_FLOAT_EQ(wheel->LastFixedUpdateTime(), engine::Time::fixedTime());
}

TEST_F(WheelSkidTest, AWheelWithoutSmokeStillDrawsItsTrail) {
    // The smoke is optional: a null one must not keep the sections from being added.
    wheel->smoke = nullptr;
    Slide(1.0f, 2);
    EXPECT_EQ(marks->NextIndex(), 2);
}

class SkidmarkControllerTest : public ::testing::Test {
protected:
    SkidmarkControllerTest() {
        engine::SceneManager::Register("Road", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Road");
    }
    ~SkidmarkControllerTest() override { app.Shutdown(); }

    engine::Application app;
};

TEST_F(SkidmarkControllerTest, FindsTheFirstBodyAtOrBelowItsObjectWhenCreated) {
    engine::GameObject& car = engine::GameObject::Create("Car");
    engine::GameObject& chassis = car.CreateChild("Chassis");
    auto& body = chassis.AddComponent<engine::Rigidbody>();
    chassis.AddComponent<engine::SphereCollider>();
    // The controller comes last on purpose: it looks for the body once, at creation, so the
    // chassis must already have one.
    auto& controller = car.AddComponent<SkidmarkController>();
    EXPECT_EQ(controller.TargetRigidbody(), &body);
    // The slots are there from the start, two for wheel skids and four for wheel hits.
    EXPECT_EQ(controller.wheelSkids.size(), 2u);
    EXPECT_EQ(controller.wheelHits.size(), 4u);
}

TEST_F(SkidmarkControllerTest, FeedingAWheelCopiesItsValuesAndAWheelOutsideTheSlotsIsRefused) {
    engine::GameObject& car = engine::GameObject::Create("Car");
    auto& controller = car.AddComponent<SkidmarkController>();
    // With no body to find, creation still succeeds and the target is null.
    EXPECT_EQ(controller.TargetRigidbody(), nullptr);
    auto& rear = car.CreateChild("Rear").AddComponent<WheelSkid>();
    // Only slot 1 is filled; slot 0 stays empty for the last check of this test.
    controller.wheelSkids[1] = &rear;

    // The values arrive on the wheel during the call, with no frame needed in between.
    controller.setWheelSkidvalues_Update(1, 0.7f, Vec3(1.0f, 0.0f, 2.0f), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(rear.skidTotal, 0.7f);
    EXPECT_EQ(rear.skidPoint, Vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(rear.normal, Vec3(0.0f, 1.0f, 0.0f));

    // With two slots, 2 is the first index past the end. A valid but empty slot, as in the last
    // call, raises a null error instead of an index error.
    EXPECT_THROW(controller.setWheelSkidvalues_Update(2, 1.0f, Vec3(0.0f), Vec3(0.0f)), engine::IndexError);
    EXPECT_THROW(controller.setWheelSkidvalues_Update(-1, 1.0f, Vec3(0.0f), Vec3(0.0f)), engine::IndexError);
    EXPECT_THROW(controller.setWheelSkidvalues_Update(0, 1.0f, Vec3(0.0f), Vec3(0.0f)),
                 engine::NullReferenceError);
}

}  // namespace
