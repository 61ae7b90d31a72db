/*
 * Drops, pushes, slides and teleports bodies in small scenes and compares the outcome with figures
 * worked out from a step of 1/100 s. A test loads its scene, changes the body through its setters
 * or its Transform, runs a counted number of steps, and reads the state back from the body, the
 * Transform, the world's counters or a raycast. Some effects must show before any step runs and
 * others only after one, so where Steps is called matters to what is proved. The tests on
 * FloatingBodyTest start from a ball without gravity or angular drag, so that only what they apply
 * moves it.
 */
#include "engine/physics/rigidbody.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using testing::FlatRoad;
using testing::kStep;
using testing::PhysicsTest;

// The direction picks the capsule's long axis: 0 for x, 1 for y, 2 for z.
struct RestCase {
    const char* name;
    int direction;
    Vec3 center;
    float restHeight;  // of the object, on a road at height 0
};

class CapsuleRestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(CapsuleRestTest, ComesToRestOnTheMeshRoad) {
    const RestCase& c = GetParam();
    Ref<Rigidbody> body;
    LoadScene([&](Scene& scene) {
        scene.CreateGameObject("Road").AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(20, 40));
        GameObject& car = scene.CreateGameObject("Car");
        car.transform().SetPosition(Vec3(0.3f, 3.0f, 0.2f));
        auto& capsule = car.AddComponent<CapsuleCollider>();
        capsule.SetDirection(c.direction);
        capsule.SetCenter(c.center);
        body = &car.AddComponent<Rigidbody>();
        // A capsule on its side would roll away from the smallest asymmetry.
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    });
    Steps(300);
    // The Transform and the body are both checked, since the step has to write the body's pose
    // back to the object.
    EXPECT_NEAR(body->transform().position().y, c.restHeight, 0.003f);
    EXPECT_NEAR(body->position().y, c.restHeight, 0.003f);
    EXPECT_LT(glm::length(body->velocity()), 0.01f);
    EXPECT_NEAR(body->transform().position().x, 0.3f, 0.01f) << "a body dropped straight stays where it fell";
}

// The default capsule is 2 long with a radius of 0.5, so it rests at 1.0 upright and 0.5 lying.
// With its centre raised by 0.25, the object itself ends up at 0.5 - 0.25 = 0.25.
INSTANTIATE_TEST_SUITE_P(Table, CapsuleRestTest,
                         ::testing::Values(RestCase{"Upright", 1, Vec3(0.0f), 1.0f},
                                           RestCase{"Lying", 2, Vec3(0.0f), 0.5f},
                                           RestCase{"RaisedCentre", 0, Vec3(0.0f, 0.25f, 0.0f), 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SunkCase {
    const char* name;
    int direction;
    float depth;  // of the object's centre below its resting height
    float restHeight;
};

class SunkCapsuleTest : public PhysicsTest, public ::testing::WithParamInterface<SunkCase> {};

// Teleported partly into the road (an upright capsule deep enough for its axis to cross the surface),
// a capsule is pushed back out and settles on top.
TEST_P(SunkCapsuleTest, IsPushedBackOutOfTheRoad) {
    const SunkCase& c = GetParam();
    Ref<Rigidbody> body;
    LoadScene([&](Scene& scene) {
        scene.CreateGameObject("Road").AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(20, 40));
        GameObject& car = scene.CreateGameObject("Car");
        // The upright case starts at 1.0 - 0.7 = 0.3, and its inner axis, 0.5 each way, runs from
        // -0.2 to 0.8, through the surface. The lying one starts at 0.2 with its axis still above
        // the road.
        car.transform().SetPosition(Vec3(0.2f, c.restHeight - c.depth, 0.4f));
        car.AddComponent<CapsuleCollider>().SetDirection(c.direction);
        body = &car.AddComponent<Rigidbody>();
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    });
    Steps(200);
    EXPECT_NEAR(body->position().y, c.restHeight, 0.003f);
}

INSTANTIATE_TEST_SUITE_P(Table, SunkCapsuleTest,
                         ::testing::Values(SunkCase{"LyingShallow", 2, 0.3f, 0.5f},
                                           SunkCase{"UprightAxisThroughTheSurface", 1, 0.7f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lone ball at the origin with nothing to touch, so velocities can be compared with plain
// arithmetic.
class FloatingBodyTest : public PhysicsTest {
protected:
    void SetUp() override {
        LoadScene([&](Scene& scene) {
            GameObject& go = scene.CreateGameObject("Ball");
            go.AddComponent<SphereCollider>();
            body = &go.AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            // Any angular drag would eat into the spin that the torque tests work out.
            body->SetAngularDrag(0.0f);
        });
    }
    Ref<Rigidbody> body;
};

struct ForceCase {
    ForceMode mode;
    float expected;  // velocity change along x after one step, for 10 units on 2 kg at 1/100 s
};

class ForceModeTest : public FloatingBodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays) {
    body->SetMass(2.0f);
    body->AddForce(Vec3(10.0f, 0.0f, 0.0f), GetParam().mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expected, 1e-5f);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expected, 1e-5f)
        << "forces are cleared after the step they act in";
    EXPECT_NEAR(body->position().x, GetParam().expected * 2.0f * kStep, 1e-5f);
}

// The result becomes part of the test's name, so it has to be a plain word and differ for each
// case.
std::string ModeName(const ::testing::TestParamInfo<ForceCase>& info) {
    switch (info.param.mode) {
        case ForceMode::Force: return "Force";
        case ForceMode::Acceleration: return "Acceleration";
        case ForceMode::Impulse: return "Impulse";
        case ForceMode::VelocityChange: return "VelocityChange";
    }
    return "Unknown";
}

// Force is divided by mass and multiplied by the step, giving 0.05. Acceleration leaves out the
// mass, 0.1; Impulse leaves out the step, 5; VelocityChange leaves out both, 10.
INSTANTIATE_TEST_SUITE_P(Table, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * kStep},
                                           ForceCase{ForceMode::Acceleration, 10.0f * kStep},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}),
                         ModeName);

TEST_F(FloatingBodyTest, ForceAtAPositionAddsSpinAboutTheCentreOfMass) {
    // A solid sphere of radius 0.5 and mass 1: inertia 0.1 about every axis.
    EXPECT_NEAR(body->inertiaTensor().y, 0.1f, 1e-5f);
    // The push acts 1 m to the side of the centre, outside the ball itself: only the lever arm
    // counts, not whether the point lies on the body.
    body->AddForceAtPosition(Vec3(0.0f, 0.0f, 10.0f), body->worldCenterOfMass() + Vec3(1.0f, 0.0f, 0.0f));
    Steps(1);
    // Torque (1, 0, 0) x (0, 0, 10) = (0, -10, 0): a turn toward the left, seen from above.
    EXPECT_NEAR(body->angularVelocity().y, -10.0f / 0.1f * kStep, 1e-4f);
    EXPECT_NEAR(body->angularVelocity().x, 0.0f, 1e-6f);
    // The centre gains the same speed as if the push had gone straight through it; the spin comes
    // on top.
    EXPECT_NEAR(body->velocity().z, 10.0f * kStep, 1e-5f);
    // For a ball the position is also the centre of mass, so the offset is the arm in the product
    // below. The push itself moves the ball along z only, which leaves x to the spin.
    const Vec3 rim = body->position() + Vec3(0.0f, 0.0f, 0.5f);
    // (0, -1, 0) x (0, 0, 0.5) = (-0.5, 0, 0).
    EXPECT_NEAR(body->GetPointVelocity(rim).x, -0.5f, 1e-3f) << "a point ahead of the centre swings sideways";
}

TEST_F(FloatingBodyTest, TorqueModesAndFrozenRotation) {
    body->AddTorque(Vec3(0.0f, 1.0f, 0.0f), ForceMode::VelocityChange);
    // Read without a step: VelocityChange and Impulse act on the velocity at once, unlike a force,
    // which waits for the step.
    EXPECT_NEAR(body->angularVelocity().y, 1.0f, 1e-5f);
    body->AddTorque(Vec3(0.0f, 0.5f, 0.0f), ForceMode::Impulse);
    // The impulse is divided by the inertia: 0.5 / 0.1 adds 5 to the 1 already there.
    EXPECT_NEAR(body->angularVelocity().y, 1.0f + 0.5f / 0.1f, 1e-4f);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(body->angularVelocity(), Vec3(0.0f)) << "freezing stops the turning axes";
    body->AddTorque(Vec3(3.0f, 3.0f, 3.0f), ForceMode::VelocityChange);
    // An off-centre push would normally spin the ball as well; with rotation frozen only its
    // straight part is left, 10 on a mass of 1.
    body->AddForceAtPosition(Vec3(0, 0, 10), body->position() + Vec3(1, 0, 0), ForceMode::Impulse);
    Steps(1);
    EXPECT_EQ(body->angularVelocity(), Vec3(0.0f));
    EXPECT_NEAR(body->velocity().z, 10.0f, 1e-5f) << "the push still moves it";
}

TEST_F(FloatingBodyTest, DragSlowsTheBodyByTheUsualFactorEachStep) {
    body->SetDrag(2.0f);
    body->SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_NEAR(body->velocity().x, 10.0f / (1.0f + 2.0f * kStep), 1e-4f);
    Steps(9);
    EXPECT_NEAR(body->velocity().x, 10.0f / std::pow(1.0f + 2.0f * kStep, 10.0f), 1e-3f);
    // Angular drag follows the same rule with its own value: 4 / 1.01 = 3.960. The linear drag set
    // above has no part in it.
    body->SetAngularDrag(1.0f);
    body->SetAngularVelocity(Vec3(0.0f, 4.0f, 0.0f));
    Steps(1);
    EXPECT_NEAR(body->angularVelocity().y, 4.0f / (1.0f + kStep), 1e-4f);
}

TEST_F(FloatingBodyTest, GravityAndFrozenAxes) {
    body->SetUseGravity(true);
    Steps(1);
    EXPECT_NEAR(body->velocity().y, -9.81f * kStep, 1e-5f);
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    // Freezing an axis clears the velocity along it straight away, before any step.
    EXPECT_EQ(body->velocity().y, 0.0f);
    const float y = body->position().y;
    Steps(10);
    // Compared exactly: a frozen axis must not drift even by rounding.
    EXPECT_EQ(body->position().y, y);
    body->SetConstraints(RigidbodyConstraints::None);
    // Gravity is changed while the body exists and must take hold at its next step. Until now it
    // pointed along y only, so the whole z velocity, 0.05, comes from this one step.
    Physics::SetGravity(Vec3(0.0f, 0.0f, 5.0f));
    Steps(1);
    EXPECT_NEAR(body->velocity().z, 5.0f * kStep, 1e-5f);
}

// Bad values are refused by throwing when they are set, before they can reach a step. A mass of
// zero has no inverse, a negative drag would speed the body up, and NaN or infinity would spread
// into every later position.
TEST_F(FloatingBodyTest, RefusesValuesThatWouldSpoilTheSimulation) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(body->SetMass(0.0f), ArgumentError);
    EXPECT_THROW(body->SetMass(-1.0f), ArgumentError);
    EXPECT_THROW(body->SetDrag(-0.1f), ArgumentError);
    EXPECT_THROW(body->AddForce(Vec3(nan, 0, 0)), ArgumentError);
    EXPECT_THROW(body->SetVelocity(Vec3(0, Physics::kInfinity, 0)), ArgumentError);
    // A quaternion of length zero stands for no rotation and cannot be normalised into one.
    EXPECT_THROW(body->SetRotation(Quat(0, 0, 0, 0)), ArgumentError);
    // The refused calls must have left nothing behind that this step could pick up.
    Steps(1);
    EXPECT_TRUE(std::isfinite(body->position().x));
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Ref<Rigidbody> body;
    LoadScene([&](Scene& scene) {
        GameObject& go = scene.CreateGameObject("Crate");
        go.AddComponent<BoxCollider>();
        body = &go.AddComponent<Rigidbody>();
    });
    Steps(10);
    // Ten steps of gravity make about -0.98 m/s; a teleport must keep it.
    const float fallSpeed = body->velocity().y;
    ASSERT_LT(fallSpeed, -0.5f);
    body->transform().SetPosition(Vec3(10.0f, 5.0f, -3.0f));
    Steps(1);
    EXPECT_NEAR(body->position().x, 10.0f, 1e-5f);
    // The step starts from the new place, adds gravity to the kept speed, then moves: -0.981 -
    // 0.0981 = -1.0791, so y becomes 5 - 0.0108.
    EXPECT_NEAR(body->position().y, 5.0f + (fallSpeed - 9.81f * kStep) * kStep, 1e-4f);
    EXPECT_NEAR(body->velocity().y, fallSpeed - 9.81f * kStep, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(10.0f, 20.0f, -3.0f), Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, body);

    // The other way round: moving the body must show in the Transform with no step between.
    body->SetPosition(Vec3(-4.0f, 1.0f, 0.0f));
    EXPECT_EQ(body->transform().position(), Vec3(-4.0f, 1.0f, 0.0f)) << "the Transform moves at once";
    EXPECT_EQ(body->position(), Vec3(-4.0f, 1.0f, 0.0f));
    const Quat turn = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    body->SetRotation(turn);
    EXPECT_LT(Quaternion::Angle(body->transform().rotation(), turn), 0.01f);
    // The pose written to the Transform by the setters above must not be taken for a fresh move
    // from outside, which would teleport the body again.
    Steps(1);
    EXPECT_NEAR(body->position().x, -4.0f, 1e-5f) << "the body does not fight its own write-back";
}

// The body's object is never moved itself; only its parent is, which changes its world position.
// The step has to notice that and carry the body along.
TEST_F(PhysicsTest, ABodyUnderAMovingParentFollowsIt) {
    Ref<Rigidbody> body;
    Ref<GameObject> carrier;
    LoadScene([&](Scene& scene) {
        GameObject& parent = scene.CreateGameObject("Carrier");
        carrier = &parent;
        GameObject& go = parent.CreateChild("Crate");
        go.AddComponent<BoxCollider>();
        body = &go.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
    });
    // Lets the body settle at its first place, so that the move that follows is a change and not a
    // starting position.
    Steps(2);
    carrier->transform().SetPosition(Vec3(0.0f, 0.0f, 7.0f));
    Steps(1);
    EXPECT_NEAR(body->position().z, 7.0f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodiesPushDynamicOnes) {
    Ref<Rigidbody> pusher;
    Ref<Rigidbody> crate;
    LoadScene([&](Scene& scene) {
        GameObject& ground = scene.CreateGameObject("Ground");
        ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.AddComponent<BoxCollider>().SetSize(Vec3(40.0f, 1.0f, 40.0f));
        GameObject& c = scene.CreateGameObject("Crate");
        c.transform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
        c.AddComponent<BoxCollider>();
        crate = &c.AddComponent<Rigidbody>();
        GameObject& p = scene.CreateGameObject("Pusher");
        p.transform().SetPosition(Vec3(-2.0f, 0.5f, 0.0f));
        // At 0.8 high and centred at 0.5, the pusher stays 0.1 clear of the ground and touches
        // only the crate.
        p.AddComponent<BoxCollider>().SetSize(Vec3(1.0f, 0.8f, 2.0f));
        pusher = &p.AddComponent<Rigidbody>();
        pusher->SetIsKinematic(true);
    });
    // The move is 0.02 a step, 4 m over 200 steps, from -2 to 2. The pusher's front starts 1 m
    // short of the crate and reaches it after about 50 steps. The target is set anew before each
    // step.
    for (int i = 0; i < 200; ++i) {
        pusher->MovePosition(pusher->position() + Vec3(2.0f * kStep, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_NEAR(pusher->position().x, 2.0f, 1e-3f) << "a kinematic body goes exactly where it is moved";
    // No velocity was ever set on the pusher: it follows from the distance moved in a step, and it
    // is what passes motion on to the crate.
    EXPECT_NEAR(pusher->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(pusher->position().y, 0.5f, 1e-6f) << "gravity leaves kinematic bodies alone";
    // The pusher's front face ends at 2.5, so a crate whose centre is not beyond that would have
    // been run through.
    EXPECT_GT(crate->position().x, 2.5f) << "the crate was pushed ahead of the kinematic body";
    EXPECT_GT(crate->velocity().x, 1.0f);
}

TEST_F(PhysicsTest, CollidersBelowTheBodyFormOneCompoundAroundTheirCentreOfMass) {
    Ref<Rigidbody> body;
    LoadScene([&](Scene& scene) {
        GameObject& go = scene.CreateGameObject("Cart");
        go.AddComponent<BoxCollider>();
        GameObject& side = go.CreateChild("Side");
        side.transform().SetLocalPosition(Vec3(2.0f, 0.0f, 0.0f));
        side.AddComponent<BoxCollider>().SetSize(Vec3(1.0f, 1.0f, 3.0f));
        body = &go.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
    });
    // Both colliders, the child's as well, are in the world under a single body as soon as the
    // scene is loaded.
    EXPECT_EQ(world().bodyCount(), 1u);
    EXPECT_EQ(world().colliderCount(), 2u);
    // The cart's box has volume 1 at x = 0 and the side box volume 3 at x = 2, so the centre is at
    // 6 / 4 = 1.5.
    EXPECT_NEAR(body->centerOfMass().x, 2.0f * 3.0f / 4.0f, 1e-5f) << "weighted by volume";
    // A centre set by hand replaces the one worked out from the shapes.
    body->SetCenterOfMass(Vec3(0.0f, -0.5f, 0.0f));
    EXPECT_EQ(body->centerOfMass(), Vec3(0.0f, -0.5f, 0.0f));
    EXPECT_NEAR(body->worldCenterOfMass().y, -0.5f, 1e-6f);
    // This push goes through the centre of mass, so the body does not turn and the child keeps its
    // x; 1 m/s over ten steps is 0.1 m.
    body->AddForce(Vec3(0.0f, 0.0f, 1.0f), ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(body->position().z, 0.1f, 1e-4f);
    EXPECT_NEAR(body->transform().Find("Side")->position().x, 2.0f, 1e-4f) << "the child moved with the body";
    EXPECT_NEAR(body->transform().Find("Side")->position().z, 0.1f, 1e-4f);
}

TEST_F(PhysicsTest, ACapsuleCentreMovedEveryStepKeepsTheBodyOnTheRoad) {
    Ref<Rigidbody> body;
    Ref<CapsuleCollider> capsule;
    LoadScene([&](Scene& scene) {
        scene.CreateGameObject("Road").AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(20, 40));
        GameObject& car = scene.CreateGameObject("Car");
        car.transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
        capsule = &car.AddComponent<CapsuleCollider>();
        capsule->SetDirection(2);
        body = &car.AddComponent<Rigidbody>();
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    });
    Steps(100);
    ASSERT_NEAR(body->position().y, 0.5f, 0.003f);
    // Taken once the capsule rests, so any build counted later comes from moving the centre.
    const uint64_t builds = world().buildCount();
    // The suspension lifts the capsule by 0.3 over a second, step by step: the object sinks to match.
    for (int i = 1; i <= 100; ++i) {
        // Each step raises the capsule by 3 mm within the object. It leaves the road by that much
        // and gravity brings it back down, so the object sinks while the capsule stays put.
        capsule->SetCenter(Vec3(0.0f, 0.003f * float(i), 0.0f));
        Steps(1);
    }
    Steps(50);
    // The capsule still rests with its centre at 0.5, now 0.3 above the object: 0.5 - 0.3 = 0.2.
    EXPECT_NEAR(body->position().y, 0.2f, 0.005f);
    EXPECT_EQ(world().buildCount(), builds) << "moving the centre rebuilt a shape";
    // The bounds must follow the moved centre although no shape was rebuilt. They are in world
    // space: half of the capsule's length of 2 lies each way along z.
    EXPECT_NEAR(capsule->bounds().center.y, 0.5f, 0.005f);
    EXPECT_NEAR(capsule->bounds().extents.z, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ACapsuleSlidingAcrossTheRoadDoesNotBumpOnTriangleEdges) {
    Ref<Rigidbody> body;
    LoadScene([&](Scene& scene) {
        scene.CreateGameObject("Road").AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(20, 200));
        GameObject& car = scene.CreateGameObject("Car");
        car.transform().SetPosition(Vec3(0.3f, 0.5f, -90.0f));
        car.AddComponent<CapsuleCollider>().SetDirection(2);
        body = &car.AddComponent<Rigidbody>();
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    });
    // Lets the first contact settle, so that the landing is not counted as a bump.
    Steps(20);
    float worst = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // Renews the sliding speed but hands back the vertical velocity as the last step left it,
        // so the bumps being measured are not wiped out. At 25 m/s the capsule moves 0.25 m a step
        // and crosses a row of squares every fourth step, 75 m in all, which ends well before the
        // road does.
        body->SetVelocity(Vec3(0.4f, body->velocity().y, 25.0f));
        Steps(1);
        // Keeps the largest speed either up or down, as a bump could be gone again by the last
        // step.
        worst = std::max(worst, std::abs(body->velocity().y));
    }
    // Without the edge handling a capsule at this speed picks up several metres per second.
    EXPECT_LT(worst, 0.1f) << "vertical speed picked up from the joins between triangles";
    EXPECT_NEAR(body->position().y, 0.5f, 0.003f);
}

// Squares of a fifth of a metre: many more triangles lie around the capsule than around the one above, too
// many to keep listed, and the contacts come from the walk of the mesh tree instead.
TEST_F(PhysicsTest, ACapsuleSlidingAcrossAFineRoadRestsAndSlidesAsOnACoarseOne) {
    Ref<Rigidbody> body;
    LoadScene([&](Scene& scene) {
        GameObject& road = scene.CreateGameObject("Road");
        // The scale shrinks 100 by 600 squares to a road 20 m wide and 120 m long, reaching 60 m
        // each way along z.
        road.transform().SetLocalScale(Vec3(0.2f));
        road.AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(100, 600));
        GameObject& car = scene.CreateGameObject("Car");
        // Starts 0.1 above its resting height, so the steps below include a short drop onto the
        // fine mesh.
        car.transform().SetPosition(Vec3(0.3f, 0.6f, -50.0f));
        car.AddComponent<CapsuleCollider>().SetDirection(2);
        body = &car.AddComponent<Rigidbody>();
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    });
    Steps(60);
    EXPECT_NEAR(body->position().y, 0.5f, 0.003f);
    float worst = 0.0f;
    for (int i = 0; i < 300; ++i) {
        body->SetVelocity(Vec3(0.4f, body->velocity().y, 25.0f));
        Steps(1);
        worst = std::max(worst, std::abs(body->velocity().y));
    }
    EXPECT_LT(worst, 0.1f) << "vertical speed picked up from the joins between triangles";
    EXPECT_NEAR(body->position().y, 0.5f, 0.003f);
    // Starting from -50, 75 m of sliding ends near 25. A capsule that snagged on the edges could
    // stay low and level and still fail here.
    EXPECT_GT(body->position().z, 20.0f);
}

TEST_F(PhysicsTest, AKinematicMeshPlatformCarriesWhatRestsOnIt) {
    Ref<Rigidbody> platform;
    Ref<Rigidbody> crate;
    LoadScene([&](Scene& scene) {
        GameObject& p = scene.CreateGameObject("Platform");
        p.AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(10, 10));
        platform = &p.AddComponent<Rigidbody>();
        // A flat road is a concave mesh, which a body may carry only while it is kinematic.
        platform->SetIsKinematic(true);
        GameObject& c = scene.CreateGameObject("Crate");
        c.transform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
        c.AddComponent<BoxCollider>();
        crate = &c.AddComponent<Rigidbody>();
    });
    // The crate comes to rest on the platform first, so that friction has a contact to work
    // through from the start.
    Steps(20);
    for (int i = 0; i < 150; ++i) {
        // One metre a second, given as a new target before each step; 1.5 m in all. The crate gets
        // no push of its own.
        platform->MovePosition(platform->position() + Vec3(1.0f * kStep, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_NEAR(crate->velocity().x, 1.0f, 0.05f) << "friction with the moving mesh carries the crate";
    EXPECT_NEAR(crate->position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, ACollidingObjectMovedUnderABodyJoinsIt) {
    Ref<Rigidbody> body;
    Ref<GameObject> bumper;
    LoadScene([&](Scene& scene) {
        GameObject& car = scene.CreateGameObject("Car");
        car.AddComponent<BoxCollider>();
        body = &car.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        GameObject& b = scene.CreateGameObject("Bumper");
        b.transform().SetPosition(Vec3(0.0f, 0.0f, 1.5f));
        b.AddComponent<BoxCollider>().SetSize(Vec3(2.0f, 0.5f, 0.5f));
        bumper = &b;
    });
    EXPECT_EQ(world().bodyCount(), 1u);
    // Without a Rigidbody on it or above it, the bumper counts as a static collider, and the car's
    // is the only body.
    EXPECT_EQ(bumper->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    bumper->SetParent(&body->gameObject());
    // The collider changes owner as soon as the parent does, with no step needed.
    EXPECT_EQ(bumper->GetComponent<Collider>()->attachedRigidbody(), body.Get());
    // The car's box has volume 1 at z = 0 and the bumper 2 * 0.5 * 0.5 = 0.5 at z = 1.5, which
    // puts the centre at 0.75 / 1.5 = 0.5.
    EXPECT_NEAR(body->centerOfMass().z, 1.5f * 0.5f / 1.5f, 1e-4f) << "the bumper's volume moved the centre";
    body->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    Steps(10);
    EXPECT_NEAR(bumper->transform().position().x, 0.1f, 1e-4f) << "the bumper moves with the body";
}

TEST_F(PhysicsTest, ABodyWithoutItsRigidbodyLeavesItsCollidersStatic) {
    Ref<Rigidbody> body;
    Ref<BoxCollider> box;
    LoadScene([&](Scene& scene) {
        GameObject& go = scene.CreateGameObject("Crate");
        go.transform().SetPosition(Vec3(0.0f, 5.0f, 0.0f));
        box = &go.AddComponent<BoxCollider>();
        body = &go.AddComponent<Rigidbody>();
    });
    Steps(5);
    EXPECT_EQ(box->attachedRigidbody(), body.Get());
    // Only the Rigidbody goes; the object and its BoxCollider live on and must stay in the world
    // without it.
    Object::DestroyImmediate(body.Get());
    Steps(20);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    RaycastHit hit;
    // The box can still be hit where the fall left it, but the hit no longer names a body.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f, 50.0f, 0.0f), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_FALSE(hit.rigidbody);
    // Five steps of falling took it below 5.0 before the body was removed; from here on its height
    // must stay exactly the same.
    const float y = box->transform().position().y;
    EXPECT_LT(y, 5.0f);
    Steps(20);
    EXPECT_EQ(box->transform().position().y, y) << "a static collider no longer falls";
    EXPECT_EQ(world().bodyCount(), 0u);
}

TEST_F(PhysicsTest, AConcaveMeshOnADynamicBodyIsRefusedAndWorksOnceKinematic) {
    // Must exist before the scene is loaded, since the warning is given while the body is being
    // set up.
    LogCapture log;
    Ref<Rigidbody> body;
    LoadScene([&](Scene& scene) {
        GameObject& go = scene.CreateGameObject("Platform");
        go.AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(4, 4));
        body = &go.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
    });
    // The refused collider is left out of the world altogether, so the ray below finds nothing
    // either.
    EXPECT_EQ(world().colliderCount(), 0u);
    EXPECT_TRUE(
        log.Contains("is concave and its Rigidbody on 'Platform' is not kinematic", LogLevel::Warning));
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f, 5.0f, 0.0f), Vector3::down()));
    // Turning kinematic lifts the refusal at once: the mesh is hit with no step run and without
    // its collider being added again.
    body->SetIsKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f, 5.0f, 0.0f), Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_GE(hit.triangleIndex, 0);
}

}  // namespace
}  // namespace engine
