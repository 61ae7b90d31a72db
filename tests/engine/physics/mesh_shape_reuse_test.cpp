// A level's track meshes are the same at every load: their shapes are made once per content and scale,
// as the collider takes its mesh (while the level loads, never in a step), and an equal mesh loaded
// again collides exactly as the first did.
#include <gtest/gtest.h>

#include "engine/core/find_objects.h"
#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_support.h"

namespace engine::testing {
namespace {

// Notes how many mesh shapes the world had made when the first physics step of the scene came near.
class FirstStepWitness : public Behaviour {
public:
    int madeBeforeFirstStep = -1;
    void FixedUpdate() override {
        if (madeBeforeFirstStep < 0) madeBeforeFirstStep = PhysicsWorld::Current().meshShapesMade();
    }
};

class MeshShapeReuseTest : public PhysicsTest {
protected:
    int Made() { return world().meshShapesMade(); }

    // A road (a fresh copy of the same triangles every time) and a ball dropped onto it.
    void LoadTrack(float scale = 1.0f, float roadLength = 40.0f) {
        LoadScene([=](Scene& scene) {
            GameObject& road = scene.CreateGameObject("Road");
            road.transform().SetLocalScale(Vec3(scale));
            road.AddComponent<MeshCollider>().SetSharedMesh(FlatRoad(20.0f, roadLength));
            road.AddComponent<FirstStepWitness>();
            GameObject& ball = scene.CreateGameObject("Ball");
            ball.transform().SetPosition(Vec3(0.3f, 2.0f, 0.7f));
            ball.AddComponent<SphereCollider>().SetRadius(0.5f);
            ball.AddComponent<Rigidbody>();
        });
    }
    Vec3 BallAfter(int steps) {
        Steps(steps);
        return FindObjectOfType<SphereCollider>()->transform().position();
    }

    int MadeBeforeFirstStep() { return FindObjectOfType<FirstStepWitness>()->madeBeforeFirstStep; }
};

TEST_F(MeshShapeReuseTest, TheShapeIsMadeAsTheMeshArrivesAndReusedAtTheNextLoad) {
    LoadTrack();
    const Vec3 first = BallAfter(150);
    EXPECT_EQ(MadeBeforeFirstStep(), 1) << "made as the scene came in, before its first step";
    EXPECT_NEAR(first.y, 0.5f, 0.02f) << "the ball rests on the road";

    LoadTrack();
    EXPECT_EQ(Made(), 1) << "an equal mesh, loaded again, takes the shape already made";
    const Vec3 again = BallAfter(150);
    EXPECT_EQ(MadeBeforeFirstStep(), 1);
    EXPECT_EQ(again, first) << "and collides exactly as before";
}

struct OtherTrack {
    const char* name;
    float scale;
    float length;
};

class MeshShapeOtherTrackTest : public MeshShapeReuseTest,
                                public ::testing::WithParamInterface<OtherTrack> {};

TEST_P(MeshShapeOtherTrackTest, ADifferentMeshOrScaleHasAShapeOfItsOwn) {
    LoadTrack();
    LoadTrack(GetParam().scale, GetParam().length);
    EXPECT_EQ(Made(), 2);
    EXPECT_NEAR(BallAfter(150).y, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Tracks, MeshShapeOtherTrackTest,
                         ::testing::Values(OtherTrack{"Scaled", 2.0f, 40.0f},
                                           OtherTrack{"Longer", 1.0f, 41.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshShapeReuseTest, AMeshScaledAfterItArrivedIsMadeAgainAtItsNewScale) {
    LoadTrack();
    Steps(1);
    ASSERT_EQ(Made(), 1);
    // The road is scaled between its shape's making and its placing in the world: taken out and back,
    // it is placed again, at three times its size.
    MeshCollider& road = *FindObjectOfType<MeshCollider>();
    road.SetEnabled(false);
    road.transform().SetLocalScale(Vec3(3.0f));
    road.SetEnabled(true);
    // Beyond the unscaled road's half-width of 10, within the scaled one's 30.
    Rigidbody& ball = *FindObjectOfType<Rigidbody>();
    ball.SetPosition(Vec3(18.0f, 2.0f, 0.7f));
    EXPECT_NEAR(BallAfter(150).y, 0.5f, 0.02f) << "the road holds the ball up over its scaled width";
    EXPECT_EQ(Made(), 2);
}

}  // namespace
}  // namespace engine::testing
