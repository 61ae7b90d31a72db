/*
 * Runs small scenes through fixed physics steps and checks which trigger enter and exit callbacks
 * reach which object, and how often. Each logged object carries a ContactLog that writes entries
 * such as "Ball.OnTriggerEnter(Gate)" into the fixture's one journal, and Of picks out the entries
 * of a single receiver. The journal keeps growing over a test, so tests with several phases clear
 * it before the next one. The distances rest on a step of 0.01 s: 100 steps at 2 m/s cover 2 m.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using testing::ContactLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using testing::PhysicsTest;

// The entries of one object, in order.
Journal Of(const Journal& journal, const std::string& object) {
    Journal out;
    for (const auto& entry : journal) {
        // The name must stand at the very start and be followed by the dot, so
        // "Gate.OnTriggerEnter(Ball)" belongs to Gate and isn't picked for Ball.
        if (entry.rfind(object + ".", 0) == 0) out.push_back(entry);
    }
    return out;
}

// The gate has no Rigidbody and so stays where it is. It fills z = -0.5 to 0.5, and the ball
// starts clear of it at z = -3. Without gravity the ball keeps to the z axis and can't drop past
// the gate. The three references are set only once BuildGateAndBall has run.
class TriggerTest : public PhysicsTest {
protected:
    // A trigger gate across the z axis at z = 0 and a ball on its way through it.
    void BuildGateAndBall(float ballSpeed) {
        LoadScene([&](Scene& scene) {
            GameObject& gate = scene.CreateGameObject("Gate");
            auto& box = gate.AddComponent<BoxCollider>();
            box.SetSize(Vec3(4.0f, 4.0f, 1.0f));
            box.SetIsTrigger(true);
            gateBox = &box;
            gate.AddComponent<ContactLog>(&journal);
            GameObject& ball = scene.CreateGameObject("Ball");
            ball.transform().SetPosition(Vec3(0.0f, 0.0f, -3.0f));
            ballCollider = &ball.AddComponent<SphereCollider>();
            ballBody = &ball.AddComponent<Rigidbody>();
            ballBody->SetUseGravity(false);
            ballBody->SetVelocity(Vec3(0.0f, 0.0f, ballSpeed));
            ball.AddComponent<ContactLog>(&journal);
        });
    }
    Ref<BoxCollider> gateBox;
    Ref<SphereCollider> ballCollider;
    Ref<Rigidbody> ballBody;
};

TEST_F(TriggerTest, ABodyPassingThroughGetsExactlyOneEnterAndOneExit) {
    BuildGateAndBall(5.0f);
    // Two seconds at 5 m/s take the ball from z = -3 to about 7, well out on the far side.
    Steps(200);
    EXPECT_GT(ballBody->position().z, 5.0f);
    EXPECT_THAT(Of(journal, "Gate"), ElementsAre("Gate.OnTriggerEnter(Ball)", "Gate.OnTriggerExit(Ball)"));
    EXPECT_THAT(Of(journal, "Ball"), ElementsAre("Ball.OnTriggerEnter(Gate)", "Ball.OnTriggerExit(Gate)"));
    EXPECT_NEAR(ballBody->velocity().z, 5.0f, 1e-4f) << "a trigger pushes nothing";
}

TEST_F(TriggerTest, AKinematicBodyMovedThroughGetsOneEnterAndOneExit) {
    BuildGateAndBall(0.0f);
    ballBody->SetIsKinematic(true);
    // 120 moves of 0.05 m carry the ball from z = -3 to 3. Each target builds on the position
    // reached so far, so a step has to follow each move.
    for (int i = 0; i < 120; ++i) {
        ballBody->MovePosition(ballBody->position() + Vec3(0.0f, 0.0f, 0.05f));
        Steps(1);
    }
    EXPECT_THAT(Of(journal, "Ball"), ElementsAre("Ball.OnTriggerEnter(Gate)", "Ball.OnTriggerExit(Gate)"));
    EXPECT_THAT(Of(journal, "Gate"), ElementsAre("Gate.OnTriggerEnter(Ball)", "Gate.OnTriggerExit(Ball)"));
}

TEST_F(TriggerTest, TurningASolidColliderIntoATriggerAtRunTime) {
    BuildGateAndBall(0.0f);
    gateBox->SetIsTrigger(false);
    ballBody->SetPosition(Vec3(0.0f, 0.0f, -1.2f));
    ballBody->SetVelocity(Vec3(0.0f, 0.0f, 2.0f));
    // Unhindered, the ball would go 1 m in these 50 steps, from z = -1.2 to -0.2; staying below
    // -0.9 shows that the gate held it.
    Steps(50);
    EXPECT_LT(ballBody->position().z, -0.9f) << "a solid gate stops the ball";
    EXPECT_THAT(Of(journal, "Ball"), ::testing::Contains("Ball.OnCollisionEnter(Gate)"));
    journal.clear();
    gateBox->SetIsTrigger(true);
    // The solid gate has stopped the ball, so it needs its speed again. Two metres from about z =
    // -1 then bring it past 0.5.
    ballBody->SetVelocity(Vec3(0.0f, 0.0f, 2.0f));
    Steps(100);
    EXPECT_GT(ballBody->position().z, 0.5f) << "as a trigger it lets the ball through";
    EXPECT_THAT(Of(journal, "Ball"), ::testing::Contains("Ball.OnTriggerEnter(Gate)"));
}

TEST_F(TriggerTest, DisablingAColliderReportsTheExitToBothSides) {
    BuildGateAndBall(0.0f);
    // With no speed and no gravity the ball rests in the middle of the gate, so only what happens
    // to the colliders can end the overlap.
    ballBody->SetPosition(Vec3(0.0f));
    Steps(2);
    ASSERT_THAT(Of(journal, "Ball"), ElementsAre("Ball.OnTriggerEnter(Gate)"));
    journal.clear();
    gateBox->SetEnabled(false);
    // The whole journal is compared here, not one object's part, so the order between the two
    // sides is checked too, and also that the ball's exit isn't repeated at the next step.
    EXPECT_THAT(journal, ElementsAre("Ball.OnTriggerExit(Gate)")) << "the side that stays hears it at once";
    Steps(1);
    EXPECT_THAT(journal, ElementsAre("Ball.OnTriggerExit(Gate)", "Gate.OnTriggerExit(Ball)"))
        << "the disabled side hears it at the next step";
    journal.clear();
    Steps(3);
    EXPECT_THAT(journal, IsEmpty());
    // Enabling the collider again starts a new overlap, with an enter of its own, although the
    // ball never moved.
    gateBox->SetEnabled(true);
    Steps(2);
    EXPECT_THAT(Of(journal, "Ball"), ElementsAre("Ball.OnTriggerEnter(Gate)"));
    journal.clear();
    // A deactivated object hears nothing more; the other side hears it leave.
    ballBody->gameObject().SetActive(false);
    Steps(2);
    EXPECT_THAT(journal, ElementsAre("Gate.OnTriggerExit(Ball)"));
}

TEST_F(TriggerTest, DestroyingAColliderInsideReportsTheExit) {
    BuildGateAndBall(0.0f);
    ballBody->SetPosition(Vec3(0.0f));
    Steps(2);
    journal.clear();
    // The whole gate object goes, its ContactLog included, so the ball is the only one left to
    // hear the exit. The five steps further down check that it comes just once.
    Object::Destroy(&gateBox->gameObject());
    Steps(1);
    EXPECT_THAT(journal, ElementsAre("Ball.OnTriggerExit(Gate)")) << "the destroyed side hears nothing";
    Steps(5);
    EXPECT_THAT(journal, ElementsAre("Ball.OnTriggerExit(Gate)"));
}

TEST_F(TriggerTest, ACallbackMayDisableTheTriggerItIsToldAbout) {
    BuildGateAndBall(5.0f);
    // The hook sits on the ball's log alone, so the other collider is the gate, and it gets
    // disabled while its enter is still being reported. Both sides must still get a single exit.
    ballBody->GetComponent<ContactLog>()->hook = [&](const std::string& callback, Collider* other) {
        if (callback == "OnTriggerEnter") other->SetEnabled(false);
    };
    Steps(200);
    EXPECT_THAT(Of(journal, "Ball"), ElementsAre("Ball.OnTriggerEnter(Gate)", "Ball.OnTriggerExit(Gate)"));
    // Only the gate's exit is counted; whether the gate heard its own enter is left open.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Gate.OnTriggerExit(Ball)"), 1);
}

// The car's collider sits on the child Hull and its body on the root. Both objects hear the
// canister, but the canister hears one enter and one exit, named after the collider's object,
// Hull, and not after Car.
TEST_F(PhysicsTest, TriggerCallbacksReachTheColliderObjectAndTheBodyObject) {
    Ref<Rigidbody> car;
    LoadScene([&](Scene& scene) {
        GameObject& canister = scene.CreateGameObject("Canister");
        canister.transform().SetPosition(Vec3(0.0f, 0.0f, 3.0f));
        canister.AddComponent<SphereCollider>().SetIsTrigger(true);
        canister.AddComponent<ContactLog>(&journal);
        GameObject& root = scene.CreateGameObject("Car");
        root.AddComponent<ContactLog>(&journal);
        GameObject& hull = root.CreateChild("Hull");
        hull.AddComponent<BoxCollider>();
        hull.AddComponent<ContactLog>(&journal);
        car = &root.AddComponent<Rigidbody>();
        car->SetUseGravity(false);
        car->SetVelocity(Vec3(0.0f, 0.0f, 10.0f));
    });
    // One second at 10 m/s takes the car from z = 0 to about 10, right through the canister at z =
    // 3.
    Steps(100);
    EXPECT_THAT(Of(journal, "Hull"),
                ElementsAre("Hull.OnTriggerEnter(Canister)", "Hull.OnTriggerExit(Canister)"));
    EXPECT_THAT(Of(journal, "Car"),
                ElementsAre("Car.OnTriggerEnter(Canister)", "Car.OnTriggerExit(Canister)"));
    EXPECT_THAT(Of(journal, "Canister"),
                ElementsAre("Canister.OnTriggerEnter(Hull)", "Canister.OnTriggerExit(Hull)"));
}

TEST_F(PhysicsTest, ATriggerOnABodyFollowsItAndMeetsStaticTriggers) {
    LoadScene([&](Scene& scene) {
        GameObject& zone = scene.CreateGameObject("Zone");
        zone.transform().SetPosition(Vec3(0.0f, 0.0f, 5.0f));
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize(Vec3(2.0f));
        zone.AddComponent<ContactLog>(&journal);
        GameObject& car = scene.CreateGameObject("Car");
        car.AddComponent<BoxCollider>();
        GameObject& sensor = car.CreateChild("Sensor");
        sensor.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
        auto& sphere = sensor.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        sensor.AddComponent<ContactLog>(&journal);
        // The body is added after the colliders of the car and its child, and it has to carry
        // both.
        auto& body = car.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity(Vec3(0.0f, 0.0f, 2.0f));
    });
    Steps(100);  // at z = 2 the sensor, 2 m ahead, is in the zone (4..6); the car is still 1.5 m short
    EXPECT_THAT(Of(journal, "Sensor"), ElementsAre("Sensor.OnTriggerEnter(Zone)"));
    EXPECT_THAT(Of(journal, "Zone"), ElementsAre("Zone.OnTriggerEnter(Sensor)"));
    // The car is now at about z = 4 with its front inside the zone. The sensor's centre is at
    // about 6, on the zone's far face, so it still overlaps and no exit is due. The car has no log
    // of its own; only the zone's entries show that it arrived.
    Steps(100);
    EXPECT_THAT(Of(journal, "Zone"), ElementsAre("Zone.OnTriggerEnter(Sensor)", "Zone.OnTriggerEnter(Car)"));
}

}  // namespace
}  // namespace engine
