// Bodies of one collider and of several, against boxes, meshes and each other: each collider's contacts
// come out under that collider, whichever route the pair takes, and a body that gains a collider while in
// contact carries on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using testing::PhysicsTest;

// The colliders of its body named by the contacts of the latest step, over every report of that step.
class TouchLog : public Behaviour {
public:
    std::set<const Collider*> touching;
    std::vector<ContactPoint> points;

protected:
    // Relies on FixedUpdate running before the step's collision callbacks. Clearing here leaves
    // exactly the latest step's contacts to read after Steps returns; clearing after the callbacks
    // would leave nothing.
    void FixedUpdate() override {
        touching.clear();
        points.clear();
    }
    void OnCollisionEnter(const Collision& c) override { Note(c); }
    void OnCollisionStay(const Collision& c) override { Note(c); }

private:
    // Adds to the sets without replacing them, since a body touching through several colliders may
    // get more than one report in a step.
    void Note(const Collision& c) {
        for (const ContactPoint& point : c.contacts) {
            touching.insert(point.thisCollider.Get());
            points.push_back(point);
        }
    }
};

// Selects what the body lands on: a static box, a static mesh, or a second dynamic body. The tops
// are all at y = 0, so the same expectations hold for each.
enum class Ground { Box, Mesh, Body };

struct Case {
    // Also becomes the suffix of the generated test's name, so it must be unique within its list
    // and hold only characters valid there.
    const char* name;
    Ground ground;
    int colliders;  // on the falling body, side by side along x
};

class CompoundPairsTest : public PhysicsTest, public ::testing::WithParamInterface<Case> {
protected:
    // The falling body: `colliders` capsules lying along z, side by side, their lowest points 0.5 above
    // the ground's top at y = 0.
    GameObject& Faller(Scene& scene, int colliders) {
        GameObject& car = scene.CreateGameObject("Faller");
        car.transform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
        body = &car.AddComponent<Rigidbody>();
        // Without free rotation the body stays level, so its height and the upward normals can be
        // checked closely even when it rests on a single capsule.
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        // Centres the row on the body with a spacing of 2: one capsule sits at x = 0, two sit at
        // -1 and 1. With a radius of 0.5 they do not touch each other.
        for (int i = 0; i < colliders; ++i) AddCapsule(car, float(i) * 2.0f - float(colliders - 1));
        log = &car.AddComponent<TouchLog>();
        return car;
    }
    static CapsuleCollider& AddCapsule(GameObject& car, float x) {
        auto& capsule = car.AddComponent<CapsuleCollider>();
        capsule.SetDirection(2);
        capsule.SetRadius(0.5f);
        capsule.SetHeight(3.0f);
        // A centre at 0.5 with a radius of 0.5 puts the capsule's lowest line at the body's own
        // origin, which is why a resting body is expected at y = 0.
        capsule.SetCenter(Vec3(x, 0.5f, 0.0f));
        return capsule;
    }
    void Build(Ground ground, int colliders) {
        LoadScene([&, ground, colliders](Scene& scene) {
            GameObject& floor = scene.CreateGameObject("Floor");
            switch (ground) {
                case Ground::Box:
                    floor.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
                    floor.AddComponent<BoxCollider>().SetSize(Vec3(20.0f, 1.0f, 20.0f));
                    break;
                case Ground::Mesh:
                    floor.AddComponent<MeshCollider>().SetSharedMesh(testing::FlatRoad(20.0f, 20.0f));
                    break;
                case Ground::Body: {
                    // A heavy slab of one collider resting on a static box.
                    GameObject& base = scene.CreateGameObject("Base");
                    // The base spans y from -2 to -1 and the slab from -1 to 0, so the slab starts
                    // already resting and its top matches the other grounds.
                    base.transform().SetPosition(Vec3(0.0f, -1.5f, 0.0f));
                    base.AddComponent<BoxCollider>().SetSize(Vec3(20.0f, 1.0f, 20.0f));
                    floor.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
                    floor.AddComponent<BoxCollider>().SetSize(Vec3(10.0f, 1.0f, 10.0f));
                    auto& slab = floor.AddComponent<Rigidbody>();
                    // The weight keeps the slab steady when the much lighter body lands on it.
                    slab.SetMass(50.0f);
                    slab.SetConstraints(RigidbodyConstraints::FreezeRotation);
                    break;
                }
            }
            Faller(scene, colliders);
        });
    }
    std::set<const Collider*> Touching() const { return log->touching; }

    Ref<Rigidbody> body;
    Ref<TouchLog> log;
};

TEST_P(CompoundPairsTest, TheBodyComesToRestOnItsLowestPointsAndEachColliderReportsItsOwnContacts) {
    const Case& c = GetParam();
    Build(c.ground, c.colliders);
    Steps(150);
    EXPECT_NEAR(body->position().y, 0.0f, 0.02f) << "the capsules rest on the ground's top";
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
    std::set<const Collider*> expected;
    // The expected set comes from the body itself, so a collider that reports nothing fails the
    // comparison just as one credited wrongly would.
    for (Collider* collider : body->gameObject().GetComponents<Collider>()) expected.insert(collider);
    EXPECT_EQ(Touching(), expected);
    ASSERT_FALSE(log->points.empty());
    // Every contact must lie on the ground's top with its normal pointing up to the body,
    // whichever collider it belongs to.
    for (const ContactPoint& point : log->points) {
        EXPECT_NEAR(point.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(point.point.y, 0.0f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Grounds, CompoundPairsTest,
                         ::testing::Values(Case{"OneOnBox", Ground::Box, 1}, Case{"TwoOnBox", Ground::Box, 2},
                                           Case{"OneOnMesh", Ground::Mesh, 1}, Case{"TwoOnMesh", Ground::Mesh, 2},
                                           Case{"OneOnBody", Ground::Body, 1}, Case{"TwoOnBody", Ground::Body, 2}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A fixture of its own gives the growing test a separate parameter list, so it runs once per
// ground and does not repeat for each collider count.
class GrowingBodyTest : public CompoundPairsTest {};

// Changes the number of colliders in both directions while the contact lasts. The body must
// neither sink, jump nor lose the contacts of the capsule that stays.
TEST_P(GrowingBodyTest, ABodyThatGainsAColliderWhileRestingStaysUpAndReportsBoth) {
    const Case& c = GetParam();
    Build(c.ground, 1);
    Steps(100);
    ASSERT_EQ(Touching().size(), 1u);
    // The new capsule sits 2 to the side of the first, at the same height, so it meets the ground
    // without lifting the body. On the slab, which reaches x = 5, it is still well inside the
    // edge.
    CapsuleCollider& second = AddCapsule(body->gameObject(), 2.0f);
    Steps(60);
    EXPECT_NEAR(body->position().y, 0.0f, 0.02f);
    EXPECT_EQ(Touching().count(&second), 1u);
    EXPECT_EQ(Touching().size(), 2u);

    // And back to one.
    Object::Destroy(&second);
    // The log is cleared and refilled in each of these steps, so the destroyed capsule drops out
    // of the set and the first one alone remains.
    Steps(60);
    EXPECT_NEAR(body->position().y, 0.0f, 0.02f);
    EXPECT_EQ(Touching().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Grounds, GrowingBodyTest,
                         ::testing::Values(Case{"Box", Ground::Box, 1}, Case{"Mesh", Ground::Mesh, 1},
                                           Case{"Body", Ground::Body, 1}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
