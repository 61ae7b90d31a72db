/*
 * Checks which callbacks behaviours receive, and in what order, as a scene is loaded, run,
 * switched on and off, reparented, destroyed and shut down. The fixture registers one level whose
 * objects carry recorders, which append entries such as "A1.Awake" to a shared journal. A test
 * loads the level, usually clears the journal to drop what came before, makes one change and
 * compares what was appended. Where something must happen inside a callback, the test sets a
 * recorder's hook, and errors raised there are looked for through a log capture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::AddRecorder;
using ::testing::ElementsAre;
using testing::Journal;
using testing::Only;
using testing::Recorder;

// A scene whose builder lays out: A { A1, A2 { A2a } }, B (inactive) { B1 }, C with a disabled recorder.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs when a test calls LoadScene, not here. It expects an empty journal, so
        // a test that loads the level twice has to clear the journal in between.
        SceneManager::Register("Level", "Scenes/Level", [this](Scene& scene) {
            GameObject& a = scene.CreateGameObject("A");
            AddRecorder(a, journal);
            AddRecorder(a.CreateChild("A1"), journal);
            GameObject& a2 = a.CreateChild("A2");
            AddRecorder(a2, journal);
            AddRecorder(a2.CreateChild("A2a"), journal);
            GameObject& b = scene.CreateGameObject("B");
            AddRecorder(b, journal);
            AddRecorder(b.CreateChild("B1"), journal);
            // Only B's own flag is cleared. B1 keeps its flag set and is inactive through its
            // parent, which is why activating B later wakes both.
            b.SetActive(false);
            GameObject& c = scene.CreateGameObject("C");
            // C itself stays active with just its recorder switched off, so the recorder gets
            // Awake but neither OnEnable nor Start until it is enabled.
            AddRecorder(c, journal).SetEnabled(false);
            // Nothing is delivered while the builder runs.
            EXPECT_TRUE(journal.empty());
        });
    }
    // Picks the root by the part before the first slash and leaves the rest to FindChild:
    // "A/A2/A2a" gives root A and the child path "A2/A2a". The path must name an existing object,
    // because the result is dereferenced without a check.
    GameObject& Find(const char* path) {
        std::string_view p(path);
        auto slash = p.find('/');
        GameObject* root = nullptr;
        for (GameObject* r : SceneManager::GetActiveScene()->GetRootGameObjects()) {
            // Without a slash, find gives npos and substr(0, npos) is the whole path, so the same
            // comparison serves both forms.
            if (r->name() == p.substr(0, slash)) root = r;
        }
        if (slash == std::string_view::npos) return *root;
        return *root->FindChild(p.substr(slash + 1));
    }

    Journal journal;  // outlives the application, whose shutdown still reports
    // Members are destroyed in reverse order of declaration, so the application must stay below
    // the journal that its recorders point to.
    Application app;
};

TEST_F(LifecycleTest, AwakeThenOnEnableThenStartInHierarchyOrder) {
    SceneManager::LoadScene("Level");
    // The whole scene is awoken before the first OnEnable. C shows up only among the Awakes, and
    // no Start is delivered by loading alone.
    EXPECT_THAT(journal, ElementsAre("A.Awake", "A1.Awake", "A2.Awake", "A2a.Awake", "C.Awake",  //
                                     "A.OnEnable", "A1.OnEnable", "A2.OnEnable", "A2a.OnEnable"));
    journal.clear();
    app.RunFrame();
    EXPECT_THAT(Only(journal, {"Start"}), ElementsAre("A.Start", "A1.Start", "A2.Start", "A2a.Start"));
    // Start comes before any per-frame callback of the same behaviour.
    EXPECT_EQ(journal.front(), "A.Start");
}

TEST_F(LifecycleTest, InactiveSubtreesNeitherAwakenNorUpdate) {
    SceneManager::LoadScene("Level");
    app.RunFrames(3);
    for (const auto& entry : journal) {
        // With a start position of 0, rfind can match only at the front, so this is a prefix test:
        // "B.Awake" and "B1.Start" give 0, other entries give npos.
        EXPECT_NE(entry.rfind("B", 0), 0u) << entry;
        EXPECT_NE(entry, "C.Update") << "a disabled behaviour gets no Update";
    }
    EXPECT_EQ(Find("C").GetComponent<Recorder>()->updates, 0);
}

TEST_F(LifecycleTest, ActivatingASubtreeAwakensItOnceAndTogglesEnable) {
    SceneManager::LoadScene("Level");
    app.RunFrame();
    journal.clear();
    GameObject& b = Find("B");
    b.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("B.Awake", "B1.Awake", "B.OnEnable", "B1.OnEnable"));
    journal.clear();
    b.SetActive(false);
    EXPECT_THAT(journal, ElementsAre("B.OnDisable", "B1.OnDisable"));
    journal.clear();
    b.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("B.OnEnable", "B1.OnEnable")) << "Awake runs only once";
    journal.clear();
    // B was switched on, off and on again without a frame in between. Start is still owed at that
    // point and is delivered once, in this frame.
    app.RunFrame();
    EXPECT_THAT(Only(journal, {"Start"}), ElementsAre("B.Start", "B1.Start"));
}

TEST_F(LifecycleTest, DeactivatingAParentStopsTheChildrenButKeepsTheirOwnFlag) {
    SceneManager::LoadScene("Level");
    GameObject& a = Find("A");
    GameObject& a2a = Find("A/A2/A2a");
    a.SetActive(false);
    EXPECT_TRUE(a2a.activeSelf());
    EXPECT_FALSE(a2a.activeInHierarchy());
    app.RunFrame();
    EXPECT_EQ(a2a.GetComponent<Recorder>()->updates, 0);
    a.SetActive(true);
    app.RunFrame();
    // Exactly 1: the frame run while A was inactive added nothing, and the frame after its return
    // added one.
    EXPECT_EQ(a2a.GetComponent<Recorder>()->updates, 1);
}

TEST_F(LifecycleTest, EnablingAComponentDeliversOnEnableAndStart) {
    SceneManager::LoadScene("Level");
    app.RunFrame();
    journal.clear();
    Recorder& c = *Find("C").GetComponent<Recorder>();
    // C was already awoken when the scene loaded, so enabling it brings OnEnable alone, and at
    // once.
    c.SetEnabled(true);
    EXPECT_THAT(journal, ElementsAre("C.OnEnable"));
    app.RunFrame();
    EXPECT_THAT(Only(journal, {"Start", "Update"}), ::testing::Contains("C.Start"));
    // Start does not use up the frame: the first Update follows within the same RunFrame.
    EXPECT_EQ(c.updates, 1);
    c.SetEnabled(false);
    EXPECT_EQ(journal.back(), "C.OnDisable");
}

TEST_F(LifecycleTest, DestructionRunsOnDisableThenOnDestroyChildrenFirst) {
    SceneManager::LoadScene("Level");
    journal.clear();
    Object::DestroyImmediate(&Find("A"));
    // Each object finishes its OnDisable and OnDestroy pair before the next one begins, and a
    // parent comes after all its children, so A2a goes before A2 and A goes last.
    EXPECT_THAT(journal, ElementsAre("A1.OnDisable", "A1.OnDestroy", "A2a.OnDisable", "A2a.OnDestroy",
                                     "A2.OnDisable", "A2.OnDestroy", "A.OnDisable", "A.OnDestroy"));
}

// OnDestroy is the counterpart of Awake. B and B1 were inactive from the start, so their
// destruction leaves no entry at all.
TEST_F(LifecycleTest, NeverAwokenComponentsGetNoOnDestroy) {
    SceneManager::LoadScene("Level");
    journal.clear();
    Object::DestroyImmediate(&Find("B"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    SceneManager::LoadScene("Level");
    app.RunFrame();
    journal.clear();
    Recorder& a1 = *Find("A/A1").GetComponent<Recorder>();
    a1.hook = [](Recorder& self, const std::string& callback) {
        if (callback == "Update") Object::Destroy(&self.gameObject());
    };
    app.RunFrame();
    // The object still gets its LateUpdate in the frame it asked to be destroyed in.
    EXPECT_THAT(Only(journal, {"LateUpdate", "OnDestroy"}),
                ::testing::IsSupersetOf({"A1.LateUpdate", "A1.OnDestroy"}));
    auto late = std::find(journal.begin(), journal.end(), "A1.LateUpdate");
    auto destroyed = std::find(journal.begin(), journal.end(), "A1.OnDestroy");
    // Both iterators point into the same journal, so the smaller one is the entry written earlier.
    EXPECT_LT(late, destroyed);
    EXPECT_EQ(Find("A").FindChild("A1"), nullptr);
}

TEST_F(LifecycleTest, ImmediateDestructionFromOwnCallbackIsRefusedAndLogged) {
    SceneManager::LoadScene("Level");
    app.RunFrame();
    // A Ref is held instead of a plain reference because survival is what is being tested: had the
    // object been destroyed, the Ref would read as none.
    Ref<GameObject> a1(Find("A/A1"));
    a1->GetComponent<Recorder>()->hook = [](Recorder& self, const std::string& callback) {
        if (callback == "Update") Object::DestroyImmediate(&self.gameObject());
    };
    LogCapture log;
    app.RunFrame();
    EXPECT_TRUE(a1) << "the object survives its own refused DestroyImmediate";
    EXPECT_TRUE(log.Contains("InvalidOperationError", LogLevel::Error));
    EXPECT_TRUE(log.Contains("in Recorder.Update on 'A1'"));
}

TEST_F(LifecycleTest, ReparentingDuringActivationIsRefusedWithAClearMessage) {
    SceneManager::LoadScene("Level");
    GameObject& b = Find("B");
    GameObject& a = Find("A");
    b.GetComponent<Recorder>()->hook = [&](Recorder& self, const std::string& callback) {
        // B's OnEnable runs while its subtree is still being activated, with B1, its child 0, yet
        // to be enabled.
        if (callback == "OnEnable") self.transform().GetChild(0).SetParent(&a.transform());
    };
    LogCapture log;
    b.SetActive(true);
    EXPECT_EQ(b.childCount(), 1u) << "B1 stays where it was";
    EXPECT_TRUE(log.Contains("cannot reparent 'B1' while the engine is activating"));
    EXPECT_TRUE(log.Contains("in Recorder.OnEnable on 'B'"));
}

TEST_F(LifecycleTest, ChangesMadeByCallbacksDuringAWalkAreHonoured) {
    SceneManager::LoadScene("Level");
    app.RunFrame();
    journal.clear();
    // While B is being activated, B's OnEnable deactivates its child before the walk reaches it.
    GameObject& b = Find("B");
    b.GetComponent<Recorder>()->hook = [](Recorder& self, const std::string& callback) {
        if (callback == "OnEnable") self.transform().GetChild(0).gameObject().SetActive(false);
    };
    b.SetActive(true);
    // Both Awakes come before the first OnEnable, so B1 is awoken before the hook turns it off. It
    // gets no OnDisable either, since it was never enabled.
    EXPECT_THAT(journal, ElementsAre("B.Awake", "B1.Awake", "B.OnEnable"))
        << "B1 was turned off before its turn";
    EXPECT_FALSE(b.transform().GetChild(0).gameObject().activeInHierarchy());
}

TEST_F(LifecycleTest, AnErrorInOneCallbackDoesNotStopTheOthers) {
    SceneManager::LoadScene("Level");
    app.RunFrame();
    Find("A").GetComponent<Recorder>()->hook = [](Recorder&, const std::string& callback) {
        if (callback == "Update") throw ArgumentError("bad tuning");
    };
    LogCapture log;
    app.RunFrame();
    EXPECT_TRUE(log.Contains("ArgumentError: bad tuning in Recorder.Update on 'A'", LogLevel::Error));
    // A1 counts one Update from the frame before the hook was set and one from the frame in which
    // A throws.
    EXPECT_EQ(Find("A/A1").GetComponent<Recorder>()->updates, 2);
}

TEST_F(LifecycleTest, AddComponentOnALiveObjectAwakensAtOnce) {
    SceneManager::LoadScene("Level");
    journal.clear();
    // The label replaces the object's name in the entries, which tells this recorder from the one
    // A already has.
    AddRecorder(Find("A"), journal, "late");
    EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable"));
    AddRecorder(Find("B"), journal, "sleeping");
    EXPECT_EQ(journal.size(), 2u) << "nothing for a component of an inactive object";
}

TEST_F(LifecycleTest, ParentChangeIsReportedToTheWholeSubtree) {
    SceneManager::LoadScene("Level");
    journal.clear();
    // The old parent A and the new parent C are not told; only the moved object and what lies
    // below it are.
    Find("A/A2").transform().SetParent(&Find("C").transform());
    EXPECT_THAT(Only(journal, {"OnTransformParentChanged"}),
                ElementsAre("A2.OnTransformParentChanged", "A2a.OnTransformParentChanged"));
}

TEST_F(LifecycleTest, MovingIntoAnInactiveParentDisables) {
    SceneManager::LoadScene("Level");
    journal.clear();
    Find("A/A1").SetParent(&Find("B"));
    // Only the first entry is checked, as the move may append others after it.
    EXPECT_EQ(journal.front(), "A1.OnDisable");
    EXPECT_FALSE(Find("B/A1").activeInHierarchy());
}

TEST_F(LifecycleTest, QuitDeliversOnApplicationQuitThenTearsDown) {
    SceneManager::LoadScene("Level");
    app.RunFrame();
    journal.clear();
    // Quit is requested before Run is entered, so Run has to notice it and return by itself for
    // the test to finish.
    Application::Quit();
    app.Run();
    auto quits = Only(journal, {"OnApplicationQuit"});
    // C is told although its recorder is disabled, while B and B1, never awoken, are not.
    EXPECT_THAT(quits, ElementsAre("A.OnApplicationQuit", "A1.OnApplicationQuit", "A2.OnApplicationQuit",
                                   "A2a.OnApplicationQuit", "C.OnApplicationQuit"));
    EXPECT_EQ(journal.back(), "C.OnDestroy");
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

}  // namespace
}  // namespace engine
