/*
 * Casts rays and swept spheres at mesh roads, boxes and spheres and checks the distance, point,
 * normal and collider reported, as well as the hits that must be refused. Each test loads a scene
 * whose builder fills its Ref handles before LoadScene returns, then queries the world, mostly
 * without running a step first. The table-driven tests use one mesh road, while the QueryTest
 * cases share a scene of boxes, a trigger and a kinematic cart, and tell hits apart by comparing
 * colliders. Expected numbers come from the geometry: a swept sphere's distance is how far its
 * centre travels, not how far its surface is.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using testing::FlatRoad;
using testing::PhysicsTest;

struct DropCase {
    Vec3 origin;
    float radius;
};

class SphereCastDropTest : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};

// The centre stops one radius above the road, so the first case gives 2.0 - 0.25 - 0.5 = 1.25.
TEST_P(SphereCastDropTest, GivesHowFarTheCentreTravelsToTheRoad) {
    Ref<MeshCollider> road;
    LoadScene([&](Scene& scene) {
        road = &scene.CreateGameObject("Road").AddComponent<MeshCollider>();
        // The road reaches 20 m to either side and 200 m each way along z, so the drop at z =
        // 180.9 still lands on it.
        road->SetSharedMesh(FlatRoad(40, 400, 0.25f));
    });
    const DropCase& c = GetParam();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(c.origin, c.radius, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, c.origin.y - 0.25f - c.radius, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.origin.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_EQ(hit.collider, road);
    EXPECT_GE(hit.triangleIndex, 0);
    // The length limit also counts the centre's travel: in the first case a limit of 1.24 falls
    // short of the 1.25 needed.
    EXPECT_FALSE(
        Physics::SphereCast(c.origin, c.radius, Vector3::down(), hit, c.origin.y - 0.25f - c.radius - 0.01f));
}

// The first drop comes down on a corner shared by triangles, the third in the middle of a square's
// width, and the last on a square's diagonal with only 0.05 to travel.
INSTANTIATE_TEST_SUITE_P(Table, SphereCastDropTest,
                         ::testing::Values(DropCase{Vec3(0.0f, 2.0f, 0.0f), 0.5f},
                                           DropCase{Vec3(3.37f, 1.1f, -150.2f), 0.3f},
                                           DropCase{Vec3(-12.5f, 60.0f, 180.9f), 1.7f},
                                           DropCase{Vec3(0.5f, 0.9f, 0.5f), 0.6f}),
                         [](const auto& info) { return "Drop" + std::to_string(info.index); });

// Neither the direction nor the normal has to be of unit length, as the test normalises both;
// distance and normal go unread when no hit is expected.
struct SweepCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    bool hits;
    float distance;
    Vec3 normal;
};

class MeshSweepTest : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

// A sphere of radius 0.5 against the faces, edges and corners of a flat 20 x 20 road at height 0.
TEST_P(MeshSweepTest, TouchesFacesEdgesAndCorners) {
    LoadScene([&](Scene& scene) {
        scene.CreateGameObject("Road").AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(20, 20));
    });
    const SweepCase& c = GetParam();
    RaycastHit hit;
    ASSERT_EQ(Physics::SphereCast(c.origin, 0.5f, c.direction, hit, 50.0f), c.hits);
    // The cases that miss carry a zero normal, which cannot be normalised, so the checks below
    // must not run for them.
    if (!c.hits) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::normalize(c.normal)), 0.0f, 1e-4f);
    // Rebuilds the sphere's centre at the moment of touch; stepping back one radius against the
    // normal must land on the contact point. For "Face" the centre is at 4.0 - 3.5 = 0.5, and the
    // point at height 0.
    const Vec3 center = c.origin + glm::normalize(c.direction) * hit.distance;
    EXPECT_NEAR(glm::distance(hit.point, center - hit.normal * 0.5f), 0.0f, 1e-4f)
        << "the point is where it touches";
}

// The road's rim lies at 10 on each side. "Edge" stops with its centre at -10.5, after 4.5.
// "Corner" has 3 along both axes to go, about 4.24, less the radius. "FaceAtAnAngle" sinks 2.5 and
// so travels 2.5 times the root of two. "Parallel" passes 0.1 clear of the surface, and
// "StartingOnIt" already overlaps the road, which counts as no hit. "Underneath" shows that the
// mesh is hit from below too, with the normal facing the sphere.
INSTANTIATE_TEST_SUITE_P(
    Table, MeshSweepTest,
    ::testing::Values(
        SweepCase{"Face", Vec3(2.3f, 4.0f, -1.7f), Vector3::down(), true, 3.5f, Vector3::up()},
        SweepCase{"FaceAtAnAngle", Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f, -1.0f, 0.0f), true,
                  2.5f * std::sqrt(2.0f), Vector3::up()},
        SweepCase{"Edge", Vec3(-15.0f, 0.0f, 3.0f), Vector3::right(), true, 4.5f, Vector3::left()},
        SweepCase{"Corner", Vec3(-13.0f, 0.0f, -13.0f), Vec3(1.0f, 0.0f, 1.0f), true,
                  3.0f * std::sqrt(2.0f) - 0.5f, Vec3(-1.0f, 0.0f, -1.0f)},
        SweepCase{"Parallel", Vec3(-15.0f, 0.6f, 0.0f), Vector3::right(), false, 0.0f, Vec3(0.0f)},
        SweepCase{"StartingOnIt", Vec3(1.0f, 0.3f, 1.0f), Vector3::down(), false, 0.0f, Vec3(0.0f)},
        SweepCase{"Underneath", Vec3(1.0f, -3.0f, 1.0f), Vector3::up(), true, 2.5f, Vector3::down()}),
    [](const auto& info) { return std::string(info.param.name); });

// Two crates over a ground box, each on its own layer.
class QueryTest : public PhysicsTest {
protected:
    // The crate and the cart's roof share this layer, so one mask takes both out of a query.
    static constexpr int kCrateLayer = 3;
    static constexpr int kGroundLayer = 8;
    // Heights that the tests count on: the ground's top is at 0, the crate spans 1.5 to 2.5, the
    // trigger zone 4.5 to 5.5 above it, the cart's box 0.5 to 1.5 at x = 5, and the roof sphere
    // 1.5 to 2.5 on top of that.
    void SetUp() override {
        LoadScene([&](Scene& scene) {
            GameObject& ground = scene.CreateGameObject("Ground");
            ground.SetLayer(kGroundLayer);
            ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
            groundBox = &ground.AddComponent<BoxCollider>();
            groundBox->SetSize(Vec3(20.0f, 1.0f, 20.0f));
            GameObject& crate = scene.CreateGameObject("Crate");
            crate.SetLayer(kCrateLayer);
            crate.transform().SetPosition(Vec3(0.0f, 2.0f, 0.0f));
            crateBox = &crate.AddComponent<BoxCollider>();
            GameObject& zone = scene.CreateGameObject("Zone");
            zone.transform().SetPosition(Vec3(0.0f, 5.0f, 0.0f));
            zoneBox = &zone.AddComponent<BoxCollider>();
            zoneBox->SetIsTrigger(true);
            GameObject& cart = scene.CreateGameObject("Cart");
            cart.transform().SetPosition(Vec3(5.0f, 1.0f, 0.0f));
            cart.AddComponent<BoxCollider>();
            GameObject& roof = cart.CreateChild("Roof");
            roof.SetLayer(kCrateLayer);
            roof.transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
            roofSphere = &roof.AddComponent<SphereCollider>();
            cartBody = &cart.AddComponent<Rigidbody>();
            // Kinematic, so that gravity would not move the cart from the heights above.
            cartBody->SetIsKinematic(true);
        });
    }
    Ref<BoxCollider> groundBox;
    Ref<BoxCollider> crateBox;
    Ref<BoxCollider> zoneBox;
    Ref<SphereCollider> roofSphere;
    Ref<Rigidbody> cartBody;
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderOnTheLayersAsked) {
    RaycastHit hit;
    const Vec3 above(0.0f, 10.0f, 0.0f);
    ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, crateBox) << "triggers are passed over unless asked for";
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.transform(), &crateBox->transform());

    // Inverting the crate bit keeps every other layer, and the ray goes on through the crate to
    // the ground at distance 10.
    LayerMask notCrates{~LayerMask::Of(kCrateLayer).value};
    ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit, Physics::kInfinity, notCrates));
    EXPECT_EQ(hit.collider, groundBox);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), hit, Physics::kInfinity, LayerMask::Of(5)));
    EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), 7.4f)) << "the crate is 7.5 away";
    EXPECT_TRUE(Physics::Raycast(above, Vector3::down(), 7.6f));

    // With triggers asked for, the zone's top at 5.5 comes before the crate's at 2.5.
    ASSERT_TRUE(
        Physics::Raycast(above, Vector3::down(), hit, Physics::kInfinity, LayerMask::Everything(), true));
    EXPECT_EQ(hit.collider, zoneBox);
    EXPECT_FALSE(Physics::Raycast(above, Vec3(0.0f), hit)) << "a zero direction hits nothing";
}

// Layers are judged per collider, not per body: masking out the roof's layer leaves the cart's own
// box to be hit, at 1.5 instead of 2.5. Both still belong to the one Rigidbody on the cart.
TEST_F(QueryTest, ChildCollidersOfABodyAreHitAndFilteredOneByOne) {
    RaycastHit hit;
    const Vec3 above(5.0f, 10.0f, 0.0f);
    ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, roofSphere);
    EXPECT_EQ(hit.rigidbody, cartBody);
    EXPECT_EQ(hit.transform(), &cartBody->transform()) << "the body's transform, as the usual engine gives";
    EXPECT_NEAR(hit.distance, 10.0f - 2.5f, 1e-3f);
    LayerMask notCrates{~LayerMask::Of(kCrateLayer).value};
    ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit, Physics::kInfinity, notCrates));
    EXPECT_EQ(hit.collider, cartBody->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 10.0f - 1.5f, 1e-3f);
}

// The ray starts at the crate's centre and the sphere's centre starts within the crate, yet both
// report the ground: 2.0 down for the ray, and 2.3 - 0.5 = 1.8 for the sphere.
TEST_F(QueryTest, CastsPassOverCollidersTheyStartIn) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f, 2.0f, 0.0f), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, groundBox);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.0f, 2.3f, 0.0f), 0.5f, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, groundBox);
    EXPECT_NEAR(hit.distance, 1.8f, 1e-3f);
}

TEST_F(QueryTest, SphereCastTouchesTheSidesOfShapes) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vec3(-5.0f, 2.0f, 0.0f), 0.5f, Vector3::right(), hit));
    EXPECT_EQ(hit.collider, crateBox);
    // The crate's side is at x = -0.5, so the centre stops at -1.0, having travelled 4.
    EXPECT_NEAR(hit.distance, 5.0f - 0.5f - 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
    EXPECT_THROW(Physics::SphereCast(Vec3(0.0f), -1.0f, Vector3::right(), hit), ArgumentError);
}

// The pair holds in either order, and it outlives a scene load: it is set before the second scene
// is loaded and still applies there.
TEST_F(QueryTest, IgnoredLayerPairsDoNotCollide) {
    Physics::IgnoreLayerCollision(kCrateLayer, 4);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, kCrateLayer));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(4, kGroundLayer));
    EXPECT_THROW(Physics::IgnoreLayerCollision(32, 0), ArgumentError);
    Ref<Rigidbody> ball;
    LoadScene([&](Scene& scene) {
        GameObject& crate = scene.CreateGameObject("Crate");
        crate.SetLayer(kCrateLayer);
        crate.AddComponent<BoxCollider>().SetSize(Vec3(10.0f, 1.0f, 10.0f));
        GameObject& go = scene.CreateGameObject("Ball");
        go.SetLayer(4);
        go.transform().SetPosition(Vec3(0.0f, 2.0f, 0.0f));
        go.AddComponent<SphereCollider>();
        ball = &go.AddComponent<Rigidbody>();
    });
    Steps(100);
    // Caught by the crate, the ball would rest at height 1.0; in one second of free fall it drops
    // nearly 5 m from 2.0.
    EXPECT_LT(ball->position().y, -1.0f) << "the ball fell through the crate";
}

// A body moved by code between steps is where queries look for it at once, by position and by turn.
TEST_F(PhysicsTest, CastsFindABodyTeleportedSinceTheLastStepAtItsNewPlace) {
    Ref<Rigidbody> body;
    LoadScene([&](Scene& scene) {
        GameObject& plank = scene.CreateGameObject("Plank");
        // The plank reaches 2 m each way along x and its top is at 0.1, hence the 4.9 expected
        // from a height of 5.
        plank.AddComponent<BoxCollider>().SetSize(Vec3(4.0f, 0.2f, 0.2f));
        body = &plank.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
    });
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(1.5f, 5.0f, 0.0f), Vector3::down(), hit));

    body->SetPosition(Vec3(20.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(1.5f, 5.0f, 0.0f), Vector3::down(), hit));
    ASSERT_TRUE(Physics::Raycast(Vec3(21.5f, 5.0f, 0.0f), Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);

    // Turned a quarter round the vertical, the plank lies along z.
    body->SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0.0f, 1.0f, 0.0f)));
    // After the turn the plank is only 0.2 wide along x, from 19.9 to 20.1, so nothing is left at
    // 21.5. No step has run since either move.
    EXPECT_FALSE(Physics::Raycast(Vec3(21.5f, 5.0f, 0.0f), Vector3::down(), hit));
    EXPECT_TRUE(Physics::SphereCast(Vec3(20.0f, 5.0f, 1.5f), 0.05f, Vector3::down(), hit));
    // The step must keep the new pose and not bring back the one from before the teleport.
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(Vec3(20.0f, 5.0f, 1.5f), Vector3::down(), hit));
}

}  // namespace
}  // namespace engine
