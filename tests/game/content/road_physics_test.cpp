// The generated road as the cars meet it: a solid surface along the whole track.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/spline/spline_computer.h"
#include "game/content/layers.h"
#include "support/game_world.h"

namespace {

// The parameter is the name of a level scene, so each test below runs once for each level in the
// list at the end. The world member is built before SetUp runs, so the scene loads into a world
// that already exists.
class RoadPhysicsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        scene = engine::SceneManager::LoadScene(GetParam(), engine::LoadSceneMode::Single);
        ASSERT_TRUE(scene);
        // The spline is searched for beneath the scene's first root only, so a level must keep its
        // track there.
        track = scene->GetRoot(0).GetComponentInChildren<engine::SplineComputer>();
        ASSERT_NE(track, nullptr);
    }
    testing_support::GameWorld world;
    engine::Ref<engine::Scene> scene;
    engine::SplineComputer* track = nullptr;
};

TEST_P(RoadPhysicsTest, ARayDownFromAboveTheCentreLineMeetsTheRoadThere) {
    engine::LayerMask road = engine::LayerMask::Of(game::layers::kRoad);
    // The samples run 0.01, 0.08 and so on up to 0.99, fifteen in all, and stay clear of both ends
    // of the track.
    for (double percent = 0.01; percent < 1.0; percent += 0.07) {
        engine::SplineSample at = track->Evaluate(percent);
        engine::RaycastHit hit;
        // Starting 10 above the centre line with a length of 30, the ray reaches 20 below it. The
        // mask lets only the road layer answer.
        ASSERT_TRUE(engine::Physics::Raycast(at.position + engine::Vec3(0, 10, 0), engine::Vec3(0, -1, 0), hit, 30.0f, road))
            << GetParam() << " at " << percent;
        EXPECT_NEAR(hit.point.y, at.position.y, 0.05f) << GetParam() << " at " << percent;
        // For a unit normal this allows a slope of up to about 37 degrees.
        EXPECT_GT(hit.normal.y, 0.8f);
    }
}

TEST_P(RoadPhysicsTest, ACapsuleDroppedOnTheRoadComesToRestOnItsSurface) {
    for (double percent : {0.1, 0.5, 0.9}) {
        engine::SplineSample at = track->Evaluate(percent);
        engine::GameObject& car = engine::GameObject::Create("car");
        car.transform().SetPosition(at.position + at.up * 3.0f);
        car.SetLayer(game::layers::kCar);
        auto& capsule = car.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.0f);
        auto& body = car.AddComponent<engine::Rigidbody>();
        body.SetMass(1.0f);
        body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);  // as a car's body stays upright
        world.RunSeconds(3.0);
        // Its lowest point rests on the road (within the contact offset).
        float lowest = body.position().y - 1.0f;
        // The capsule may slide after landing, so the road's height is taken where the body is
        // now, not at the point it was dropped over.
        float surface = track->Project(body.position()).position.y;
        EXPECT_NEAR(lowest, surface, 0.1f) << GetParam() << " at " << percent;
        EXPECT_LT(glm::length(body.velocity()), 0.5f) << "at rest";
        // The car goes at once, so that the next capsule falls on an empty road.
        engine::Object::DestroyImmediate(&car);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RoadPhysicsTest, ::testing::Values("Level01", "Level04", "Level06"));

}  // namespace
