// The raycast car on the proving ground: suspension at rest, drive and brakes, the side-friction limit,
// Ackermann steering and counter-steer, and the flight over a ramp.
#include "game/vehicle/pallorn_vehicle_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math/mathf.h"
#include "engine/core/templates.h"
#include "engine/input/gamepad.h"
#include "game/vehicle/skidmarks.h"
#include "proving_ground_support.h"

namespace {

using engine::Vec3;
using Torvik::PallornVehicleController;
using vehicle_test::ProvingGroundTest;
namespace Vector3 = engine::Vector3;

TEST(PallornVehicleControllerCreation, ACarWithoutFourWheelsIsRefused) {
    testing_support::GameWorld world;
    engine::SceneManager::Register("ThreeWheels", "", [](engine::Scene& scene) {
        engine::GameObject& carObject = scene.CreateGameObject("Tricycle");
        carObject.AddComponent<engine::Rigidbody>();
        auto& car = carObject.AddComponent<PallornVehicleController>();
        car.SkidMarkController = engine::Templates::Get(game::content::kSkidmarksTemplate);
        for (int i = 0; i < 3; ++i) car.Wheels.emplace_back(&carObject.CreateChild("Wheel").transform());
    });
    engine::SceneManager::LoadScene("ThreeWheels", engine::LoadSceneMode::Single);
    world.app.RunFrames(2);
    auto* car = engine::FindObjectOfType<PallornVehicleController>();
    ASSERT_NE(car, nullptr);
    // Creation stopped before anything was made or allowed.
    EXPECT_FALSE(car->CanAccelarate);
    EXPECT_EQ(car->SkidmarkRenderer(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Torvik::Skidmarks>(), nullptr);
}

TEST_F(ProvingGroundTest, TheSceneHasTheCarOnFourWheelsWithItsSkidRenderer) {
    ASSERT_NE(car, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(car->SkidmarkRenderer(), nullptr);
    for (const auto& skid : car->wheelSkids) EXPECT_TRUE(skid);
    // The travel is the wheel's drop below its mount as built (a ride of 0.6 over a wheel centre at 0.38)
    // and a margin.
    EXPECT_NEAR(car->MaxSpringDistance, 0.6f - 0.38f + 0.1f, 1e-4f);
    EXPECT_NEAR(car->wheelBase, Vector3::Distance(car->Wheels[0]->position(), car->Wheels[2]->position()),
                1e-3f);
    EXPECT_NEAR(car->rearTrack, Vector3::Distance(car->Wheels[0]->position(), car->Wheels[1]->position()),
                1e-3f);
    EXPECT_TRUE(car->CanAccelarate);
    EXPECT_TRUE(car->GearSystem);
}

TEST_F(ProvingGroundTest, AtRestTheCarSettlesOnItsSpringsWithoutJitter) {
    RunSeconds(2.0);
    EXPECT_EQ(GroundedWheels(), 4);
    EXPECT_TRUE(car->vehicleIsGrounded);
    float low = Car().position().y, high = low;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        low = std::min(low, Car().position().y);
        high = std::max(high, Car().position().y);
        EXPECT_EQ(GroundedWheels(), 4) << "frame " << frame;
    }
    EXPECT_LT(high - low, 0.002f);
    EXPECT_LT(Vector3::Magnitude(Velocity()), 0.02f);
    // The mounts ride above the wheels' centres, each wheel's centre one radius above the pad.
    for (const auto& wheel : car->Wheels) EXPECT_NEAR(wheel->position().y, car->wheelRadius, 0.02f);
    EXPECT_GT(Car().position().y, car->wheelRadius + 0.05f);
    EXPECT_EQ(body->centerOfMass(), car->CentreOfMass_ground);
}

TEST_F(ProvingGroundTest, FullThrottleOnTheStraightReachesMostOfTheTopSpeed) {
    RunSeconds(1.0);
    input.KeyDown(engine::KeyCode::W);
    float top = 0.0f;
    while (Car().position().z < game::content::kProvingGroundStraightEnd - 40.0f &&
           engine::Time::time() < 30.0f) {
        RunFrames(1);
        top = std::max(top, ForwardSpeed());
    }
    EXPECT_GT(top, 0.9f * car->MaxSpeed);
    EXPECT_LE(top, car->MaxSpeed * 1.02f);
    // Straight down the straight, on its wheels.
    EXPECT_LT(std::abs(Car().position().x), 2.0f);
    EXPECT_GT(Car().up().y, 0.98f);
}

TEST_F(ProvingGroundTest, BrakingStopsTheCarWithinWhatItsDecelerationPredicts) {
    RunSeconds(1.0);
    DriveUpTo(30.0f);
    input.KeyUp(engine::KeyCode::W);
    input.KeyDown(engine::KeyCode::Space);
    RunFrames(1);
    const float v = ForwardSpeed();
    const Vec3 start = Car().position();
    for (int frame = 0; frame < 600 && ForwardSpeed() > 0.5f; ++frame) RunFrames(1);
    const float distance = Vector3::Distance(start, Car().position());
    // Full braking, helped a little by rolling resistance once the throttle is fully off; below 1 the
    // deceleration fades with the speed, which costs about a unit more.
    const float fastest = v * v / (2.0f * (car->brakeAcceleration + car->RollingResistance));
    const float slowest = v * v / (2.0f * car->brakeAcceleration) + 1.5f;
    EXPECT_LT(ForwardSpeed(), 0.5f);
    EXPECT_GT(distance, 0.9f * fastest);
    EXPECT_LT(distance, slowest);
}

TEST_F(ProvingGroundTest, HoldingTheBrakeBlocksTheThrottleAndLocksTheWheels) {
    RunSeconds(1.0);
    input.KeyDown(engine::KeyCode::Space);
    input.KeyDown(engine::KeyCode::W);
    RunSeconds(1.0);
    EXPECT_LT(std::abs(ForwardSpeed()), 0.05f);

    // Rolling with the brake held, the tyres do not turn.
    input.KeyUp(engine::KeyCode::W);
    body->SetVelocity(Car().forward() * 10.0f);
    RunFrames(1);
    std::vector<engine::Quat> before;
    for (const auto& wheel : car->Wheels) before.push_back(wheel->GetChild(0).localRotation());
    RunFrames(5);
    for (size_t i = 0; i < car->Wheels.size(); ++i) {
        EXPECT_EQ(car->Wheels[i]->GetChild(0).localRotation(), before[i]) << "wheel " << i;
    }
}

TEST_F(ProvingGroundTest, ReversingTheThrottleWhileRollingBitesHarderThanTheDrive) {
    RunSeconds(1.0);
    body->SetVelocity(Car().forward() * 20.0f);
    input.KeyDown(engine::KeyCode::S);
    RunSeconds(0.5);  // the axis eases to full
    const float before = ForwardSpeed();
    RunFrames(6);  // ten physics steps
    const float step = engine::Time::fixedDeltaTime();
    const float perStep = (before - ForwardSpeed()) / 10.0f;
    // step x Acceleration x (|v / MaxSpeed| + 1), and no less than the drive from rest would give.
    const float expected = step * car->Acceleration * (before / car->MaxSpeed + 1.0f);
    EXPECT_NEAR(perStep, expected, expected * 0.15f);
    EXPECT_GT(perStep, step * car->Acceleration * car->AccelerationCurve.Evaluate(0.0f));
}

struct SpringCase {
    float hit;
    float previous;
    float force;
};

class SpringDamperTest : public ::testing::TestWithParam<SpringCase> {};

// With the construction stiffness 30000 and damping 200 over a travel of 0.5, at the game's step.
TEST_P(SpringDamperTest, PushesByTheSquaredCompressionLessTheDamping) {
    const SpringCase c = GetParam();
    EXPECT_NEAR(PallornVehicleController::SpringDamperForce(0.5f, c.hit, c.previous, 0.01f, 30000.0f, 200.0f),
                c.force, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, SpringDamperTest,
    ::testing::Values(SpringCase{0.5f, 0.5f, 675.0f},                    // r = 0.05 / 0.5 + 0.05 = 0.15
                      SpringCase{0.3f, 0.3f, 0.55f * 0.55f * 30000.0f},  // compressed: r = 0.55
                      SpringCase{0.3f, 0.31f, 0.55f * 0.55f * 30000.0f + 200.0f},  // rising: damped up
                      SpringCase{0.5f, 0.45f, 675.0f - 1000.0f}));                 // dropping fast: it pulls

struct SlideCase {
    float load;
    float slide;
};

class SideFrictionLimitTest : public ::testing::TestWithParam<SlideCase> {};

// However heavy the load, one step of a wheel's friction stops at most its quarter of the car's slide.
TEST_P(SideFrictionLimitTest, NeverReversesTheSlideWithinOneStep) {
    const SlideCase c = GetParam();
    const float mass = 1500.0f, step = 0.01f;
    for (const Vec3 normal : {Vec3(0.0f, 1.0f, 0.0f), Vector3::Normalize(Vec3(0.3f, 1.0f, 0.0f))}) {
        const Vec3 side(c.slide, 0.0f, 0.0f);
        const Vec3 force =
            PallornVehicleController::SideFrictionForce(side, normal, c.load, mass, step, 1.0f, 1.0f);
        const float after = c.slide - Vector3::Dot(force, Vec3(1.0f, 0.0f, 0.0f)) * step / (mass * 0.25f);
        EXPECT_GE(after, -1e-5f) << "load " << c.load << " slide " << c.slide;
        EXPECT_LE(after, c.slide);
        EXPECT_LE(Vector3::Magnitude(force), c.load + 1e-3f);
        // Below the limit the load decides.
        const float limit = mass * 0.25f * Vector3::Magnitude(Vector3::ProjectOnPlane(side, normal)) / step;
        EXPECT_NEAR(Vector3::Magnitude(force), std::min(c.load, limit), 1e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(LoadsAndSlides, SideFrictionLimitTest,
                         ::testing::Values(SlideCase{500.0f, 0.01f}, SlideCase{500.0f, 5.0f},
                                           SlideCase{6000.0f, 0.01f}, SlideCase{6000.0f, 0.5f},
                                           SlideCase{6000.0f, 20.0f}, SlideCase{60000.0f, 0.2f},
                                           SlideCase{60000.0f, 40.0f}, SlideCase{0.0f, 3.0f}));

TEST(SideFrictionForce, NoSlideNoForce) {
    EXPECT_EQ(PallornVehicleController::SideFrictionForce(Vec3(0.0f), Vec3(0, 1, 0), 5000.0f, 1500.0f, 0.01f,
                                                          1.0f, 1.0f),
              Vec3(0.0f));
}

class SlidingCarTest : public ProvingGroundTest, public ::testing::WithParamInterface<float> {};

// On the real car the four wheels together stop a slide at most: it never swings the other way.
TEST_P(SlidingCarTest, TheSlideNeverReversesOnTheGround) {
    RunSeconds(2.0);
    const float slide = GetParam();
    body->SetVelocity(Car().right() * slide);
    float previous = slide;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        const float now = SideSpeed();
        EXPECT_GE(now, -0.01f) << "frame " << frame;
        EXPECT_LE(now, previous + 0.01f) << "frame " << frame;
        previous = now;
    }
    EXPECT_LT(previous, slide);
}

INSTANTIATE_TEST_SUITE_P(Slides, SlidingCarTest, ::testing::Values(0.5f, 3.0f, 12.0f));

class AckermannTest : public ProvingGroundTest, public ::testing::WithParamInterface<float> {};

// Standing still, the wheel on the inside of the turn turns more, by the geometry of the car.
TEST_P(AckermannTest, TheInnerWheelTurnsMore) {
    RunSeconds(1.0);
    const float stick = GetParam();
    input.SetGamepadAxis(engine::GamepadAxis::LeftStickX, stick);
    RunFrames(2);
    const float steer = car->steerInput;
    ASSERT_NE(steer, 0.0f);
    const float R = car->wheelBase / std::tan(car->MaxTurnAngle * engine::Mathf::Deg2Rad);
    const float h = car->rearTrack / 2.0f;
    const float inner = std::atan(car->wheelBase / (R - h)) * engine::Mathf::Rad2Deg * steer;
    const float outer = std::atan(car->wheelBase / (R + h)) * engine::Mathf::Rad2Deg * steer;
    const float left = car->ackermennLeftAngle, right = car->ackermennRightAngle;
    if (steer > 0.0f) {
        EXPECT_NEAR(right, inner, 1e-3f);
        EXPECT_NEAR(left, outer, 1e-3f);
        EXPECT_GT(right, left);
        EXPECT_GT(left, 0.0f);
    } else {
        EXPECT_NEAR(left, inner, 1e-3f);
        EXPECT_NEAR(right, outer, 1e-3f);
        EXPECT_LT(left, right);
        EXPECT_LT(right, 0.0f);
    }
    // At rest the steering curve gives its full factor, so the wheels show the angles themselves.
    const float yaw0 = engine::Quaternion::EulerAngles(car->Wheels[0]->localRotation()).y;
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, yaw0), left * car->turnCurve.Evaluate(0.0f), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sticks, AckermannTest, ::testing::Values(1.0f, -1.0f, 0.6f, -0.6f));

struct CounterSteerCase {
    float forward;
    float side;
};

class CounterSteerTest : public ProvingGroundTest, public ::testing::WithParamInterface<CounterSteerCase> {};

// Sliding with no steering input, both front wheels turn into the slide, never past the stops.
TEST_P(CounterSteerTest, TheFrontWheelsTurnIntoTheSlide) {
    const CounterSteerCase c = GetParam();
    RunSeconds(1.0);
    ASSERT_TRUE(car->AutoCounterSteer);
    body->SetVelocity(Car().forward() * c.forward + Car().right() * c.side);
    RunFrames(1);
    const float expected =
        std::min(70.0f, std::atan2(std::abs(c.side), c.forward + 1.0f) * engine::Mathf::Rad2Deg) *
        (c.side > 0 ? 1.0f : -1.0f);
    EXPECT_NEAR(car->ackermennLeftAngle, expected, 3.0f);
    EXPECT_EQ(car->ackermennLeftAngle, car->ackermennRightAngle);
    EXPECT_LE(std::abs(car->ackermennLeftAngle), 70.0f);
}

INSTANTIATE_TEST_SUITE_P(Slides, CounterSteerTest,
                         ::testing::Values(CounterSteerCase{15.0f, 5.0f}, CounterSteerCase{15.0f, -5.0f},
                                           CounterSteerCase{0.5f, 30.0f}, CounterSteerCase{0.5f, -30.0f}));

TEST_F(ProvingGroundTest, NoCounterSteerBelowASlideOfOne) {
    RunSeconds(1.0);
    body->SetVelocity(Car().forward() * 15.0f + Car().right() * 0.5f);
    RunFrames(1);
    EXPECT_EQ(car->ackermennLeftAngle, 0.0f);
    EXPECT_EQ(car->ackermennRightAngle, 0.0f);
}

TEST_F(ProvingGroundTest, OverARampTheCarFliesOnItsAirCentreAndLandsOnItsWheels) {
    const Vec3 ramp = game::content::kProvingGroundRamp2;
    PlaceAt(Vec3(ramp.x, game::content::kProvingGroundStart.y, ramp.z - 120.0f));
    RunSeconds(1.0);
    DriveUpTo(28.0f);
    bool flew = false, airCentre = false, landed = false;
    float lastHorizontal = 0.0f;
    for (int frame = 0; frame < 600 && !landed; ++frame) {
        RunFrames(1);
        if (!car->vehicleIsGrounded && Car().position().y > 1.5f) {
            // The throttle is still held, but in the air nothing drives the car on.
            const Vec3 v = Velocity();
            const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
            if (flew) {
                EXPECT_LE(horizontal, lastHorizontal + 1e-3f) << "frame " << frame;
            }
            lastHorizontal = horizontal;
            flew = true;
            airCentre = airCentre || body->centerOfMass() == car->CenterOfMass_air->localPosition();
            EXPECT_EQ(body->angularDrag(), 0.1f);
        }
        if (flew && car->vehicleIsGrounded && Car().position().y < 1.5f) landed = true;
    }
    EXPECT_TRUE(flew);
    EXPECT_TRUE(airCentre);
    ASSERT_TRUE(landed);
    EXPECT_EQ(body->centerOfMass(), car->CentreOfMass_ground);
    EXPECT_EQ(body->angularDrag(), 1.0f);
    input.KeyUp(engine::KeyCode::W);
    RunSeconds(2.0);
    EXPECT_GE(GroundedWheels(), 3);
    EXPECT_GT(Car().up().y, 0.95f);
}

}  // namespace
