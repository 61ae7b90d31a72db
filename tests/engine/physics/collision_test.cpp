/*
 * Drives the physics world step by step and checks the collision callbacks behaviours receive:
 * their order, the record each side is given, and what happens when objects or listeners come and
 * go mid-contact. ContactLog components write callbacks to a shared journal as
 * "Object.Callback(Other)" and keep the latest Collision, which the tests read after stepping.
 * Hooks let a test act from inside a callback, for instance to copy a record, throw or destroy an
 * object. Most scenes are a ball settling on a static ground box.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using testing::ContactLog;
using ::testing::ElementsAre;
using testing::Folded;
using testing::Journal;
using testing::PhysicsTest;

// Keeps one object's entries in their original order, so a test need not depend on which side is
// called first. The search starts at position 0 and can match only there, and the added dot keeps
// "Ball" from matching a longer name that begins with it.
Journal Of(const Journal& journal, const std::string& object) {
    Journal out;
    for (const auto& entry : journal) {
        if (entry.rfind(object + ".", 0) == 0) out.push_back(entry);
    }
    return out;
}

// A ball dropped from 1 m onto a static ground box whose top is at y = 0.
class CollisionTest : public PhysicsTest {
protected:
    // Both logs write to the same journal, so entries of the two sides interleave. The ball's
    // centre starts at 1.5, and the ground box, 1 high and centred at -0.5, has its top at 0.
    void SetUp() override {
        LoadScene([&](Scene& scene) {
            GameObject& ground = scene.CreateGameObject("Ground");
            ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
            ground.AddComponent<BoxCollider>().SetSize(Vec3(20.0f, 1.0f, 20.0f));
            groundLog = &ground.AddComponent<ContactLog>(&journal);
            GameObject& ball = scene.CreateGameObject("Ball");
            ball.transform().SetPosition(Vec3(0.0f, 1.5f, 0.0f));
            ball.AddComponent<SphereCollider>();
            ballBody = &ball.AddComponent<Rigidbody>();
            ballLog = &ball.AddComponent<ContactLog>(&journal);
        });
    }
    // These references read as false once their object is destroyed, which the destruction tests
    // below check.
    Ref<Rigidbody> ballBody;
    Ref<ContactLog> ballLog;
    Ref<ContactLog> groundLog;
};

TEST_F(CollisionTest, EnterStayExitInOrderWithTheContactsOfEachStep) {
    Steps(150);
    // The ball stays in contact for many steps, yet one stay is expected per side, because folding
    // collapses the repeats. A bounce would show up as an extra exit and enter.
    EXPECT_THAT(Folded(Of(journal, "Ball")),
                ElementsAre("Ball.OnCollisionEnter(Ground)", "Ball.OnCollisionStay(Ground)"));
    EXPECT_THAT(Folded(Of(journal, "Ground")),
                ElementsAre("Ground.OnCollisionEnter(Ball)", "Ground.OnCollisionStay(Ball)"));
    ASSERT_FALSE(ballLog->staySeparations.empty());
    // Only the last 20 separations are judged, since those from the landing may be larger while
    // the ball settles.
    for (float separation :
         std::vector<float>(ballLog->staySeparations.end() - 20, ballLog->staySeparations.end())) {
        EXPECT_LE(std::abs(separation), 0.002f) << "at rest the surfaces touch";
    }
    const Collision& resting = ballLog->lastCollision;
    ASSERT_GE(resting.contactCount(), 1u);
    EXPECT_NEAR(resting.GetContact(0).point.y, 0.0f, 0.002f);
    EXPECT_NEAR(resting.GetContact(0).normal.y, 1.0f, 1e-4f)
        << "the normal points from the other toward this side";
    EXPECT_EQ(resting.GetContact(0).thisCollider, ballBody->GetComponent<Collider>());
    EXPECT_EQ(resting.GetContact(0).otherCollider, groundLog->GetComponent<Collider>());
    // One 0.01 s step of gravity on a mass of 1 needs an impulse of about 0.098 to cancel it.
    EXPECT_NEAR(resting.impulse.y, 9.81f * 0.01f, 0.01f) << "resting: the ground carries the ball's weight";
    // The count itself is one past the last valid index, so it must throw.
    EXPECT_THROW(resting.GetContact(resting.contactCount()), IndexError);

    journal.clear();
    // Without gravity, the upward 2 m/s carries the ball about 0.4 m in 20 steps, so it leaves the
    // ground and does not return.
    ballBody->SetUseGravity(false);
    ballBody->SetVelocity(Vec3(0.0f, 2.0f, 0.0f));
    Steps(20);
    EXPECT_THAT(Folded(Of(journal, "Ball")),
                ElementsAre("Ball.OnCollisionStay(Ground)", "Ball.OnCollisionExit(Ground)"));
    // The last record is now that of the exit, which has no contacts to report.
    EXPECT_TRUE(ballLog->lastCollision.contacts.empty());
}

// Hears only the start of a contact; its stays are Behaviour's empty callback.
class EnterOnly : public Behaviour {
public:
    int enters = 0;

protected:
    void OnCollisionEnter(const Collision&) override { ++enters; }
};

// A behaviour that ignores stays must not keep the record from being filled for another one on the
// same object. EnterOnly is added first so that a check stopping at the first behaviour would be
// caught.
TEST_F(PhysicsTest, StaysReachTheirListenersWithTheirContactsWhateverBehavioursHaveNone) {
    Ref<ContactLog> first;
    Ref<EnterOnly> quiet;
    Ref<GameObject> ball;
    LoadScene([&](Scene& scene) {
        GameObject& ground = scene.CreateGameObject("Ground");
        ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.AddComponent<BoxCollider>().SetSize(Vec3(20.0f, 1.0f, 20.0f));
        GameObject& b = scene.CreateGameObject("Ball");
        b.transform().SetPosition(Vec3(0.0f, 0.6f, 0.0f));
        b.AddComponent<SphereCollider>();
        b.AddComponent<Rigidbody>();
        // The behaviour without stays comes before the listener on the same object.
        quiet = &b.AddComponent<EnterOnly>();
        first = &b.AddComponent<ContactLog>(&journal);
        ball = &b;
    });
    Steps(60);
    EXPECT_EQ(quiet->enters, 1);
    ASSERT_FALSE(first->staySeparations.empty());
    EXPECT_GE(first->lastCollision.contactCount(), 1u) << "a stay's record is filled for its listener";
    EXPECT_EQ(first->lastCollision.gameObject->name(), "Ground");

    // A listener that joins while the contact lasts hears the stays from the next step, filled.
    auto& late = ball->AddComponent<ContactLog>(nullptr);
    Steps(5);
    // One separation is logged per contact in each step, so five steps must give five times the
    // contact count. Missing the very first step would make the total too small.
    EXPECT_EQ(late.staySeparations.size(), first->lastCollision.contactCount() * 5u);
    EXPECT_GE(late.lastCollision.contactCount(), 1u);
    EXPECT_NEAR(late.lastCollision.GetContact(0).normal.y, 1.0f, 1e-4f);
    // Adding a listener must not restart the contact, so no second enter arrives.
    EXPECT_EQ(quiet->enters, 1);
}

// A side with no stay listener is walked again only after the hierarchy changed: a listener added to
// it hears the stays from the next step, and one taken away hears no more.
TEST_F(PhysicsTest, ASideWithoutStayListenersHearsThemOnceOneIsAdded) {
    Ref<GameObject> ground;
    Ref<EnterOnly> quiet;
    LoadScene([&](Scene& scene) {
        GameObject& g = scene.CreateGameObject("Ground");
        g.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        g.AddComponent<BoxCollider>().SetSize(Vec3(20.0f, 1.0f, 20.0f));
        ground = &g;
        GameObject& b = scene.CreateGameObject("Ball");
        b.transform().SetPosition(Vec3(0.0f, 0.6f, 0.0f));
        b.AddComponent<SphereCollider>();
        b.AddComponent<Rigidbody>();
        quiet = &b.AddComponent<EnterOnly>();
    });
    Steps(30);
    EXPECT_EQ(quiet->enters, 1);

    auto& late = ground->AddComponent<ContactLog>(nullptr);
    Steps(5);
    ASSERT_FALSE(late.staySeparations.empty()) << "the ground's new listener hears the stays";
    // Seen from the ground, the normal points from the ball down into it, so it is -1 where the
    // ball's own record has +1.
    EXPECT_NEAR(late.lastCollision.GetContact(0).normal.y, -1.0f, 1e-4f);
    auto& ballListener = quiet->gameObject().AddComponent<ContactLog>(nullptr);
    Steps(5);
    EXPECT_FALSE(ballListener.staySeparations.empty()) << "so does one added to the quiet side";

    // The reference late must not be used after this line. The checks that follow go through the
    // ball's listener, which must keep hearing the contact.
    Object::DestroyImmediate(&late);
    Steps(5);
    EXPECT_FALSE(ballListener.lastCollision.contacts.empty()) << "the contact lasts";
    EXPECT_EQ(quiet->enters, 1);
}

// The hooks copy the record during the enter, because lastCollision is replaced by the stays that
// follow within the 100 steps.
TEST_F(CollisionTest, TheRecordNamesTheOtherSideAndItsVelocity) {
    Collision enterOnBall;
    Collision enterOnGround;
    ballLog->hook = [&](const std::string& callback, Collider*) {
        if (callback == "OnCollisionEnter") enterOnBall = ballLog->lastCollision;
    };
    groundLog->hook = [&](const std::string& callback, Collider*) {
        if (callback == "OnCollisionEnter") enterOnGround = groundLog->lastCollision;
    };
    Steps(100);
    EXPECT_EQ(enterOnBall.gameObject, &groundLog->gameObject());
    // The ground has a collider but no Rigidbody, so the ball's record names no body.
    EXPECT_FALSE(enterOnBall.rigidbody);
    // Falling 1 m gives about 4.4 m/s; seen from the ball the ground comes up.
    EXPECT_NEAR(enterOnBall.relativeVelocity.y, 4.43f, 0.1f);
    EXPECT_EQ(enterOnGround.rigidbody, ballBody);
    EXPECT_EQ(enterOnGround.gameObject, &ballBody->gameObject());
    EXPECT_EQ(enterOnGround.transform, &ballBody->transform());
    // The velocity is the other side's minus this side's: the falling ball less the still ground
    // gives about -4.43, and the ball's record has the opposite sign.
    EXPECT_NEAR(enterOnGround.relativeVelocity.y, -4.43f, 0.1f);
    ASSERT_FALSE(enterOnGround.contacts.empty());
    EXPECT_NEAR(enterOnGround.contacts[0].normal.y, -1.0f, 1e-4f);
    EXPECT_GT(enterOnBall.impulse.y, 0.0f);
    // Both records describe one impulse, equal in size and opposite in direction.
    EXPECT_NEAR(enterOnGround.impulse.y, -enterOnBall.impulse.y, 1e-6f);
}

// An exception from one callback must not escape the step or cut off the remaining callbacks. It
// ends up in the log with its type, message, component, callback and object name.
TEST_F(CollisionTest, AThrowingCallbackIsLoggedAndTheOtherSideStillHears) {
    LogCapture log;
    ballLog->hook = [](const std::string& callback, Collider*) {
        if (callback == "OnCollisionEnter") throw InvalidOperationError("boom");
    };
    Steps(100);
    EXPECT_TRUE(log.Contains("InvalidOperationError: boom in ContactLog.OnCollisionEnter on 'Ball'",
                             LogLevel::Error));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Ground.OnCollisionEnter(Ball)"), 1);
}

// The ground is destroyed while its own enter is being reported. The ball must still get a
// matching exit naming the ground, with no stay in between.
TEST_F(CollisionTest, DestroyingTheOtherSideInsideItsCallbackIsSafe) {
    ballLog->hook = [&](const std::string& callback, Collider* other) {
        if (callback == "OnCollisionEnter") Object::DestroyImmediate(&other->gameObject());
    };
    Steps(100);
    EXPECT_FALSE(groundLog);
    EXPECT_THAT(Of(journal, "Ball"),
                ElementsAre("Ball.OnCollisionEnter(Ground)", "Ball.OnCollisionExit(Ground)"));
    EXPECT_LT(ballBody->position().y, -0.5f) << "with the ground gone the ball falls on";
}

// The first 100 steps bring the ball to rest, so the next one is sure to deliver a stay. The
// destruction asked for inside that stay must be complete when the step returns, with the exit
// already sent.
TEST_F(CollisionTest, DestroyingABodyMidContactIsSafe) {
    Steps(100);
    groundLog->hook = [&](const std::string& callback, Collider* other) {
        if (callback == "OnCollisionStay") Object::Destroy(&other->gameObject());
    };
    Steps(1);
    EXPECT_FALSE(ballBody);
    // The static ground has no Rigidbody and is not counted, so removing the ball leaves zero.
    EXPECT_EQ(world().bodyCount(), 0u);
    EXPECT_EQ(Of(journal, "Ground").back(), "Ground.OnCollisionExit(Ball)");
    const size_t entries = journal.size();
    Steps(10);
    EXPECT_EQ(journal.size(), entries);
}

TEST_F(CollisionTest, DestroyingABodyAtOnceBetweenStepsEndsItsContacts) {
    Steps(100);
    journal.clear();
    Object::DestroyImmediate(&ballBody->gameObject());
    // The exit must arrive during DestroyImmediate, before another step runs. The same list after
    // ten more steps shows that it is not sent twice.
    EXPECT_THAT(Of(journal, "Ground"), ElementsAre("Ground.OnCollisionExit(Ball)"));
    Steps(10);
    EXPECT_THAT(Of(journal, "Ground"), ElementsAre("Ground.OnCollisionExit(Ball)"));
}

TEST_F(PhysicsTest, CollisionsNeedADynamicBody) {
    LoadScene([&](Scene& scene) {
        GameObject& wall = scene.CreateGameObject("Wall");
        wall.AddComponent<BoxCollider>().SetSize(Vec3(1.0f, 4.0f, 4.0f));
        wall.AddComponent<ContactLog>(&journal);
        GameObject& door = scene.CreateGameObject("Door");
        // The wall reaches x = 0.5, so the door centred at 0.8 overlaps it from the start. Neither
        // side is dynamic, so both logs must stay silent.
        door.transform().SetPosition(Vec3(0.8f, 0.0f, 0.0f));
        door.AddComponent<BoxCollider>();
        door.AddComponent<Rigidbody>().SetIsKinematic(true);
        door.AddComponent<ContactLog>(&journal);
    });
    Steps(10);
    EXPECT_TRUE(journal.empty()) << "a kinematic body overlapping a static collider reports nothing";
}

}  // namespace
}  // namespace engine
