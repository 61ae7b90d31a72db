/*
 * Drives scenes through the static SceneManager while an Application supplies the frames. The
 * fixture registers three scenes whose builders count their runs, put a recorder on a root and
 * hang a Speedometer on its child, so a test can tell from the journal, the counts and the loaded
 * names what happened. A synchronous load has taken effect when it returns, whereas an
 * asynchronous operation stays pending until a frame is run. Later tests use the same scenes to
 * check object lookup, moves between scenes and the order of component queries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/find_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::AddRecorder;
using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

// Adds nothing to Behaviour: queries need a component type that is distinct from Recorder and that
// the journal does not mention.
class Speedometer : public Behaviour {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Manager", "Loader", "Level1"}) {
            // The builder runs long after this loop has ended, so it copies name; the pointer
            // stays good because it refers to a string literal.
            SceneManager::Register(name, std::string("Scenes/") + name + ".scene",
                                   [this, name](Scene& scene) {
                                       // Counts runs of the builder, not registrations: a scene
                                       // loaded, unloaded and loaded again reads 2.
                                       ++builds[name];
                                       GameObject& root = scene.CreateGameObject(std::string(name) + "Root");
                                       AddRecorder(root, journal);
                                       // The gauge sits one level below the root, so
                                       // GetRoot(0).GetChild(0) reaches it while GetComponent on
                                       // the root finds no Speedometer.
                                       root.CreateChild("gauge").AddComponent<Speedometer>();
                                   });
        }
    }
    // Keeps the manager's own order, in which an additive load goes to the end, so comparing with
    // ElementsAre checks the order as well as the names.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            names.push_back(SceneManager::GetSceneAt(i)->name());
        return names;
    }

    // Members are destroyed in reverse order of declaration, so this one has to stay above app.
    Journal journal;  // outlives the application, whose shutdown still reports
    Application app;
    std::map<std::string, int> builds;
};

TEST_F(SceneTest, SynchronousLoadsByNameOrPathAndModes) {
    Ref<Scene> manager = SceneManager::LoadScene("Manager", LoadSceneMode::Single);
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene(), manager) << "the first scene becomes active";
    // The path given at registration works as a key just as the name does.
    SceneManager::LoadScene("Scenes/Loader.scene", LoadSceneMode::Additive);
    EXPECT_THAT(LoadedNames(), ElementsAre("Manager", "Loader"));
    EXPECT_EQ(SceneManager::GetActiveScene(), manager) << "an additive load leaves the active scene";

    Ref<Scene> level = SceneManager::LoadScene("Level1", LoadSceneMode::Single);
    EXPECT_THAT(LoadedNames(), ElementsAre("Level1"));
    // A Ref turns false once its scene is destroyed, which is how these tests notice an unload
    // without touching a dead object.
    EXPECT_FALSE(manager) << "a single load unloads every other scene";
    EXPECT_EQ(SceneManager::GetActiveScene(), level);
    // With one scene left only index 0 is valid, so 1 is the first index out of range.
    EXPECT_THROW(SceneManager::GetSceneAt(1), IndexError);
}

TEST_F(SceneTest, AnAsyncLoadCompletesOnALaterFrame) {
    app.RunFrame();
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("Manager", LoadSceneMode::Additive);
    // Starts at a value that cannot equal askedInFrame + 1, so a callback that never runs fails
    // the check below.
    int completedInFrame = -1;
    op->OnCompleted([&](AsyncOperation& done) {
        completedInFrame = Time::frameCount();
        EXPECT_TRUE(done.isDone());
        EXPECT_EQ(done.scene()->name(), "Manager");
    });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 0);
    // Read before the next frame starts: a load asked for in frame 7 has to report frame 8.
    int askedInFrame = Time::frameCount();
    app.RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completedInFrame, askedInFrame + 1);
    EXPECT_THAT(LoadedNames(), ElementsAre("Manager"));
    bool late = false;
    op->OnCompleted([&](AsyncOperation&) { late = true; });
    EXPECT_TRUE(late) << "a callback added after completion runs at once";
}

TEST_F(SceneTest, OperationsCompleteInTheOrderTheyWereAsked) {
    SceneManager::LoadScene("Manager", LoadSceneMode::Additive);
    SceneManager::LoadScene("Level1", LoadSceneMode::Additive);
    std::vector<std::string> order;
    SceneManager::UnloadSceneAsync("Level1")->OnCompleted([&](AsyncOperation&) {
        order.push_back("unload");
        // The load of the same name is already queued at this point, yet only Manager is listed,
        // so the two operations do not overlap.
        EXPECT_THAT(LoadedNames(), ElementsAre("Manager"));
    });
    SceneManager::LoadSceneAsync("Level1", LoadSceneMode::Additive)->OnCompleted([&](AsyncOperation&) {
        order.push_back("load");
    });
    app.RunFrame();
    EXPECT_THAT(order, ElementsAre("unload", "load"));
    EXPECT_THAT(LoadedNames(), ElementsAre("Manager", "Level1"));
    // One run for the synchronous load and one for the asynchronous load: the scene is built
    // afresh, not brought back from the unloaded instance.
    EXPECT_EQ(builds["Level1"], 2);
}

TEST_F(SceneTest, AnUnloadTargetsTheInstanceLoadedWhenItWasAsked) {
    Ref<Scene> first = SceneManager::LoadScene("Level1", LoadSceneMode::Additive);
    // The operation is tied to an instance here, at the request. Were the name looked up only when
    // the operation comes due, two scenes called Level1 would match it.
    AsyncOperationPtr unload = SceneManager::UnloadSceneAsync("Level1");
    // A restart: the same scene is loaded again before the unload of the old instance completes.
    Ref<Scene> second = SceneManager::LoadScene("Level1", LoadSceneMode::Additive);
    // A pending unload still counts as a loaded scene until the frame carries it out.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    app.RunFrame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_THAT(LoadedNames(), ElementsAre("Level1"));

    // Two unloads asked in a row take the two instances in turn.
    SceneManager::LoadScene("Level1", LoadSceneMode::Additive);
    // Neither request has been carried out when the next one is made, so the second must pass over
    // the instance the first has claimed. If both took the same one, a scene would be left and the
    // count would be 1.
    SceneManager::UnloadSceneAsync("Level1");
    SceneManager::UnloadSceneAsync("Level1");
    app.RunFrame();
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

TEST_F(SceneTest, UnknownScenesAreRefusedAndNeverComplete) {
    LogCapture log;
    // An unknown name gives an empty Ref and a log entry instead of an exception.
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("Scenes/Nowhere.scene", LoadSceneMode::Additive);
    bool fired = false;
    op->OnCompleted([&](AsyncOperation&) { fired = true; });
    int refusals = 0;
    // Added after the refusal and still called. Counting, rather than setting a flag, also shows
    // that the three frames below do not call it again.
    op->OnRefused([&](AsyncOperation&) { ++refusals; });
    app.RunFrames(3);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(op->isRefused());
    EXPECT_EQ(refusals, 1) << "a waiter learns at once that it waits in vain";
    EXPECT_TRUE(log.Contains("cannot load scene 'Nowhere'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("cannot load scene 'Scenes/Nowhere.scene'", LogLevel::Error));
    // Manager is registered but not loaded, so there is nothing to unload; the caller still gets
    // an operation it can query, and that operation is not done.
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("Manager")->isDone());
    // The path is new, so the name alone is enough to make this a duplicate.
    EXPECT_THROW(SceneManager::Register("Manager", "x", [](Scene&) {}), KeyError);
}

TEST_F(SceneTest, AFailingBuilderIsRefusedLikeAnUnknownScene) {
    SceneManager::Register("Broken", "Scenes/Broken.scene", [this](Scene& scene) {
        // An object with a recorder exists before the throw, so there is a half-built scene to
        // discard and a journal that would show it awaking.
        AddRecorder(scene.CreateGameObject("half"), journal);
        throw ArgumentError("levels/broken.json: $.points: expected at least 4 control points");
    });
    LogCapture log;
    // The builder's exception does not reach the caller of a synchronous load; the result is an
    // empty Ref, as for an unknown name.
    EXPECT_FALSE(SceneManager::LoadScene("Broken", LoadSceneMode::Additive));
    bool fired = false;
    std::string refusal;
    AsyncOperationPtr broken = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    broken->OnCompleted([&](AsyncOperation&) { fired = true; });
    broken->OnRefused([&](AsyncOperation& op) { refusal = op.refusal(); });
    // Queued behind the failing load to show that one refusal does not hold up the operations
    // after it.
    AsyncOperationPtr good = SceneManager::LoadSceneAsync("Level1", LoadSceneMode::Additive);
    bool goodRefused = false;
    good->OnRefused([&](AsyncOperation&) { goodRefused = true; });
    EXPECT_FALSE(broken->isRefused()) << "the builder runs when the load comes due, not when it is asked for";
    app.RunFrames(2);
    EXPECT_FALSE(fired);
    // The refusal text is the error's type name, a colon and its message.
    EXPECT_EQ(refusal, "ArgumentError: levels/broken.json: $.points: expected at least 4 control points");
    EXPECT_FALSE(goodRefused);
    EXPECT_TRUE(good->isDone());
    EXPECT_THAT(LoadedNames(), ElementsAre("Level1")) << "the other scenes still load";
    // Components placed by a builder awake only when the scene is complete, so an object from a
    // failed build leaves no entry.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "half.Awake"), 0) << "nothing of the broken scene awakes";
    EXPECT_TRUE(log.Contains("cannot load scene 'Broken': ArgumentError: levels/broken.json: $.points", LogLevel::Error));
}

TEST_F(SceneTest, UnloadingTheActiveScenePassesActivityOn) {
    Ref<Scene> manager = SceneManager::LoadScene("Manager", LoadSceneMode::Additive);
    Ref<Scene> level = SceneManager::LoadScene("Level1", LoadSceneMode::Additive);
    EXPECT_TRUE(SceneManager::SetActiveScene(level));
    // Drops the entries made while loading, so the journal below holds the unload alone.
    journal.clear();
    EXPECT_TRUE(SceneManager::UnloadScene(level));
    EXPECT_EQ(SceneManager::GetActiveScene(), manager);
    // Disabling comes before destroying. The gauge has no recorder and therefore adds no entries.
    EXPECT_THAT(journal, ElementsAre("Level1Root.OnDisable", "Level1Root.OnDestroy"));
    // The Ref is empty by now, and activating it is answered with false rather than an exception.
    EXPECT_FALSE(SceneManager::SetActiveScene(level));
}

TEST_F(SceneTest, AnUnloadAskedFromACallbackWaitsForTheEndOfTheFrame) {
    SceneManager::LoadScene("Manager", LoadSceneMode::Additive);
    Ref<Scene> level = SceneManager::LoadScene("Level1", LoadSceneMode::Additive);
    Ref<GameObject> root(level->GetRoot(0));
    // The request comes from an object inside the very scene it names. Unloading on the spot would
    // destroy the component whose Update is still running, so the work has to wait until the
    // callbacks are finished.
    root->GetComponent<Recorder>()->hook = [](Recorder&, const std::string& callback) {
        if (callback == "Update") SceneManager::UnloadScene("Level1");
    };
    app.RunFrame();  // Start
    app.RunFrame();
    EXPECT_FALSE(root);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, MovingARootIntoAnotherScene) {
    Ref<Scene> manager = SceneManager::LoadScene("Manager", LoadSceneMode::Additive);
    Ref<Scene> level = SceneManager::LoadScene("Level1", LoadSceneMode::Additive);
    GameObject& keeper = level->GetRoot(0);
    SceneManager::MoveGameObjectToScene(keeper, *manager);
    EXPECT_EQ(keeper.scene(), manager.Get());
    // The child was not moved by name; it follows its root into the new scene.
    EXPECT_EQ(keeper.GetChild(0).scene(), manager.Get());
    SceneManager::UnloadScene(level);
    EXPECT_EQ(manager->rootCount(), 2u) << "the moved object survives its old scene";
    // Only roots can change scene. The gauge is a child, so the call is refused even though the
    // target is the scene it is already in.
    EXPECT_THROW(SceneManager::MoveGameObjectToScene(keeper.GetChild(0), *manager), ArgumentError);
}

TEST_F(SceneTest, FindObjectsSearchesLoadedScenesInOrder) {
    Ref<Scene> manager = SceneManager::LoadScene("Manager", LoadSceneMode::Additive);
    Ref<Scene> level = SceneManager::LoadScene("Level1", LoadSceneMode::Additive);
    Speedometer* managerGauge = manager->GetRoot(0).GetChild(0).GetComponent<Speedometer>();
    Speedometer* levelGauge = level->GetRoot(0).GetChild(0).GetComponent<Speedometer>();

    EXPECT_EQ(FindObjectOfType<Speedometer>(), managerGauge);
    // Switches off the root, not the gauge: a component counts as inactive when an object above it
    // is.
    manager->GetRoot(0).SetActive(false);
    EXPECT_EQ(FindObjectOfType<Speedometer>(), levelGauge) << "the first active one";
    EXPECT_EQ(FindObjectOfType<Speedometer>(true), managerGauge);
    EXPECT_THAT(FindObjectsOfType<Speedometer>(), ElementsAre(levelGauge));
    EXPECT_THAT(FindObjectsOfType<Speedometer>(true), ElementsAre(managerGauge, levelGauge));
}

TEST_F(SceneTest, ComponentQueriesFollowHierarchyOrder) {
    Ref<Scene> level = SceneManager::LoadScene("Level1", LoadSceneMode::Additive);
    GameObject& root = level->GetRoot(0);
    GameObject& second = root.CreateChild("second");
    Speedometer& a = second.AddComponent<Speedometer>();
    Speedometer& b = second.CreateChild("deep").AddComponent<Speedometer>();
    Speedometer* first = root.GetChild(0).GetComponent<Speedometer>();
    second.SetActive(false);

    EXPECT_THAT(root.GetComponentsInChildren<Speedometer>(), ElementsAre(first));
    // Siblings come in the order they were created and a parent before its child: gauge, then
    // second, then deep.
    EXPECT_THAT(root.GetComponentsInChildren<Speedometer>(true), ElementsAre(first, &a, &b));
    EXPECT_EQ(root.GetComponentInChildren<Speedometer>(), first);
    EXPECT_EQ(b.GetComponentInParent<Speedometer>(), nullptr) << "inactive objects on the way up are skipped";
    // The search upward begins at the object itself, so b finds its own component once inactive
    // objects are admitted.
    EXPECT_EQ(b.GetComponentInParent<Speedometer>(true), &b);
    // Passes the inactive deep and second without stopping and reaches the root, which is still
    // active.
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), root.GetComponent<Recorder>());
    // Looks at this one object, so the gauges further down do not count.
    EXPECT_EQ(root.GetComponent<Speedometer>(), nullptr);
}

TEST_F(SceneTest, ObjectsCreatedWithoutAParentJoinTheActiveScene) {
    // No scene has been loaded yet, so there is no active scene for the object to join.
    EXPECT_THROW(GameObject::Create("orphan"), InvalidOperationError);
    SceneManager::LoadScene("Manager", LoadSceneMode::Additive);
    journal.clear();
    GameObject& go = GameObject::Create("runtime");
    AddRecorder(go, journal);
    EXPECT_EQ(go.scene(), SceneManager::GetActiveScene().Get());
    // Outside a builder a component awakes as soon as it is added; no frame has been run here.
    EXPECT_THAT(journal, ElementsAre("runtime.Awake", "runtime.OnEnable"));
}

}  // namespace
}  // namespace engine
