/*
 * Registers a template, which is a named builder for a tree of objects, and checks the trees that
 * Instantiate makes from it. Instances are made in two settings: from a running scene, where they
 * awake at once, and from a scene's own builder, where they wait for that scene to be complete.
 * PoseAtAwake and the journal show when each object awoke and where it stood.
 */
#include "engine/core/templates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::AddRecorder;
using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

// Records where its object stands when it awakes.
class PoseAtAwake : public Behaviour {
public:
    // Starts at a position no test places an object at, so an Awake that never ran is noticed.
    Vec3 seen{-1.0f};

protected:
    void Awake() override { seen = transform().position(); }
};

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        canister = Templates::Register("NosCanister", [this](GameObject& root) {
            root.SetTag("Pickup");
            root.AddComponent<PoseAtAwake>();
            AddRecorder(root.CreateChild("glow"), journal);
        });
        SceneManager::Register("Level", "", [this](Scene& scene) {
            GameObject& track = scene.CreateGameObject("track");
            Templates::Instantiate(canister, Vec3(0, 0, 5), Quat(1, 0, 0, 0), &track.transform());
            // Holds only while the journal is still empty, so each test loads Level once.
            EXPECT_TRUE(journal.empty()) << "a template placed while its scene is built waits for the scene";
        });
    }
    Journal journal;  // outlives the application, whose shutdown still reports
    Application app;
    Template canister;
};

TEST_F(TemplatesTest, InstantiatePlacesAndAwakensTheNewTree) {
    SceneManager::LoadScene("Level");
    journal.clear();
    Transform& parent = GameObject::Create("holder").transform();
    parent.SetPosition(Vec3(100, 0, 0));
    // The parent stands at x = 100, so a pose taken as local would end up near x = 101 instead of
    // 1.
    GameObject& go = Instantiate(canister, Vec3(1, 2, 3), Quaternion::Euler(0, 90, 0), &parent);
    EXPECT_EQ(go.name(), "NosCanister");
    EXPECT_EQ(go.tag(), "Pickup");
    EXPECT_EQ(go.transform().parent(), &parent);
    EXPECT_NEAR(glm::distance(go.transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-4f)
        << "the pose is in world space";
    // This was recorded inside Awake, so it shows that the parent and the pose are set before the
    // components awake.
    EXPECT_NEAR(glm::distance(go.GetComponent<PoseAtAwake>()->seen, Vec3(1, 2, 3)), 0.0f, 1e-4f)
        << "Awake already sees the object in place";
    EXPECT_THAT(journal, ElementsAre("glow.Awake", "glow.OnEnable"));
}

TEST_F(TemplatesTest, InstancesInABuiltSceneAwakenWithIt) {
    Ref<Scene> level = SceneManager::LoadScene("Level");
    EXPECT_THAT(journal, ElementsAre("glow.Awake", "glow.OnEnable"));
    // The builder made track the first root and the instance its first child.
    GameObject& instance = level->GetRoot(0).GetChild(0);
    EXPECT_NEAR(glm::distance(instance.GetComponent<PoseAtAwake>()->seen, Vec3(0, 0, 5)), 0.0f, 1e-4f);
}

TEST_F(TemplatesTest, EachInstanceIsANewTreeAndTheTypedFormFindsItsComponent) {
    SceneManager::LoadScene("Level");
    PoseAtAwake& a = Instantiate<PoseAtAwake>(canister, Vec3(0), Quat(1, 0, 0, 0));
    PoseAtAwake& b = Instantiate<PoseAtAwake>(canister, Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.gameObject().scene(), SceneManager::GetActiveScene().Get());
    // The typed form looks for the component on the root of the new tree alone.
    EXPECT_THROW(Instantiate<Recorder>(canister, Vec3(0), Quat(1, 0, 0, 0)), KeyError)
        << "Recorder sits on a child";
}

TEST_F(TemplatesTest, UnknownAndNoneTemplatesAreErrors) {
    // With an active scene in place, the errors below can come only from the templates.
    SceneManager::LoadScene("Level");
    EXPECT_THROW(Templates::Get("Missing"), KeyError);
    // A default Template refers to no registration, which is a different error from asking for an
    // unknown name.
    EXPECT_THROW(Instantiate(Template{}), NullReferenceError);
    EXPECT_EQ(Templates::Get("NosCanister"), canister);
    EXPECT_TRUE(Templates::Has("NosCanister"));
}

}  // namespace
}  // namespace engine
