/*
 * Runs small scenes without a window and checks when the physics world exists, how often it steps
 * and whether a run can be repeated exactly. A scene builder is registered and loaded under a
 * running Application, frames are run, and the bodies, the log or a contact journal are then read
 * back. Time passes in frames while physics advances in fixed steps of 0.01 s, so expected counts
 * follow from the ratio of the two. The Application has to outlive the scene objects a test looks
 * at.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using testing::ContactLog;
using testing::FlatRoad;
using testing::Journal;

// Pushes its body forward in every FixedUpdate and counts the steps.
class Thruster : public Behaviour {
public:
    int steps = 0;

protected:
    void FixedUpdate() override {
        ++steps;
        GetComponent<Rigidbody>()->AddForce(Vec3(0.0f, 0.0f, 1.0f), ForceMode::Acceleration);
    }
};

// LoadScene has run the builder by the time it returns: callers look for the world and the objects
// straight away, before any frame. Gravity is off so that the thrust is the one thing that changes
// the velocity.
void BuildThrusterScene() {
    SceneManager::Register("Thrust", "", [](Scene& scene) {
        GameObject& go = scene.CreateGameObject("Rocket");
        go.AddComponent<SphereCollider>();
        go.AddComponent<Rigidbody>().SetUseGravity(false);
        go.AddComponent<Thruster>();
    });
    SceneManager::LoadScene("Thrust");
}

TEST(PhysicsWorldTest, StepsOncePerFixedStepAfterEveryFixedUpdate) {
    Application app;  // 60 frames a second
    Time::SetFixedDeltaTime(0.01f);
    EXPECT_EQ(PhysicsWorld::Find(), nullptr) << "made on first use";
    BuildThrusterScene();
    ASSERT_NE(PhysicsWorld::Find(), nullptr);
    // 60 frames at 60 a second are one second, which holds 100 steps of 0.01 s. An acceleration of
    // 1 over 100 steps gives a speed of 1.0; if the force came one step late the speed would be
    // 0.99, well outside the tolerance.
    app.RunFrames(60);
    GameObject* rocket = &SceneManager::GetActiveScene()->GetRoot(0);
    const int steps = rocket->GetComponent<Thruster>()->steps;
    EXPECT_EQ(steps, 100);
    // Each step's force acts within that same step.
    EXPECT_NEAR(rocket->GetComponent<Rigidbody>()->velocity().z, 1.0f, 1e-4f);
    EXPECT_EQ(&PhysicsWorld::Current(), PhysicsWorld::Find());

    // The rocket still has its speed, so a single step would move it and break the exact
    // comparison.
    Time::SetTimeScale(0.0f);
    const Vec3 before = rocket->transform().position();
    app.RunFrames(30);
    EXPECT_EQ(rocket->transform().position(), before) << "no steps while time stands still";
}

TEST(PhysicsWorldTest, QueriesNeedARunningApplication) {
    EXPECT_THROW(Physics::Raycast(Vec3(0.0f), Vector3::down()), InvalidOperationError);
    {
        Application app;
        BuildThrusterScene();
        // Shut down by hand while the Application object is still in scope: what counts is that it
        // runs, not that it exists.
        app.Shutdown();
        EXPECT_EQ(PhysicsWorld::Find(), nullptr) << "the world goes after the scenes at shutdown";
        EXPECT_THROW(Physics::Raycast(Vec3(0.0f), Vector3::down()), InvalidOperationError);
    }
}

// Asks for a nested step from a contact callback, which arrives while the world is in the middle
// of a step.
class Stepper : public Behaviour {
protected:
    void OnCollisionEnter(const Collision&) override { PhysicsWorld::Current().Step(0.01f); }
};

TEST(PhysicsWorldTest, AStepFromInsideItsOwnCallbacksIsRefused) {
    LogCapture log;
    // Frames as long as the fixed step, so 30 frames give the ball about 0.3 s to fall onto the
    // road.
    Application app(std::make_unique<HeadlessPlatform>(0.01));
    Time::SetFixedDeltaTime(0.01f);
    SceneManager::Register("Drop", "", [](Scene& scene) {
        scene.CreateGameObject("Road").AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(4, 4));
        GameObject& ball = scene.CreateGameObject("Ball");
        ball.transform().SetPosition(Vec3(0.0f, 0.6f, 0.0f));
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<Stepper>();
    });
    SceneManager::LoadScene("Drop");
    app.RunFrames(30);
    EXPECT_TRUE(log.Contains("cannot step again from inside its own step", LogLevel::Error));
}

// A small pile-up: capsules dropped on a road and driven into each other, with every callback written down.
struct RunRecord {
    std::vector<Vec3> positions;
    Journal journal;
};

// Builds the same scene from nothing on each call, so two calls share no bodies or contacts. The
// record is declared outside the Application's scope because the contact logs write to its journal
// for as long as the scene lives.
RunRecord RunPileUp() {
    RunRecord record;
    {
        Application app(std::make_unique<HeadlessPlatform>(1.0 / 60.0));
        Time::SetFixedDeltaTime(0.01f);
        std::vector<Ref<Rigidbody>> cars;
        SceneManager::Register("PileUp", "", [&](Scene& scene) {
            scene.CreateGameObject("Road").AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(20, 60));
            // The cars stand 3 apart along z, from -10 to 2, each a little higher and turned 7
            // degrees further than the last. Car 3, for example, starts at (0.3, 1.6, -1) with a
            // yaw of 21 degrees.
            for (int i = 0; i < 5; ++i) {
                GameObject& car = scene.CreateGameObject("Car" + std::to_string(i));
                car.transform().SetPosition(
                    Vec3(0.3f * float(i % 2), 1.0f + 0.2f * float(i), 3.0f * float(i) - 10.0f));
                car.transform().SetEulerAngles(Vec3(0.0f, 7.0f * float(i), 0.0f));
                auto& capsule = car.AddComponent<CapsuleCollider>();
                capsule.SetDirection(2);
                car.AddComponent<ContactLog>(&record.journal);
                cars.push_back(&car.AddComponent<Rigidbody>());
            }
        });
        SceneManager::LoadScene("PileUp");
        for (int frame = 0; frame < 180; ++frame) {
            // Car 0 is the rearmost, at z = -10, and the push along +z drives it towards the
            // others.
            cars[0]->AddForce(Vec3(0.0f, 0.0f, 30.0f));
            app.RunFrame();
        }
        // Read before the scope closes, since the bodies go with the Application.
        for (auto& car : cars) record.positions.push_back(car->position());
    }
    return record;
}

TEST(PhysicsWorldTest, IdenticalRunsGiveIdenticalResults) {
    RunRecord first = RunPileUp();
    RunRecord second = RunPileUp();
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (size_t i = 0; i < first.positions.size(); ++i) {
        // Compared as bytes: == would let 0.0 pass for -0.0, and the runs have to agree to the
        // last bit.
        EXPECT_EQ(std::memcmp(&first.positions[i], &second.positions[i], sizeof(Vec3)), 0) << "car " << i;
    }
    EXPECT_EQ(first.journal, second.journal);
    // Two empty journals would be equal too, so this makes sure that something was compared.
    EXPECT_GT(first.journal.size(), 10u) << "the cars met the road and each other";
}

}  // namespace
}  // namespace engine
