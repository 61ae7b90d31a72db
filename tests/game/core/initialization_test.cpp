/*
 * Checks the order in which components get initialised and what a failure or a switched-off object
 * does to that order. Scenes are built by lambdas and loaded additively, the components in them
 * write their object's name to a shared journal, and a test then compares the journal with the
 * expected order. Later tests cover a level's reference object, which needs a registry with an
 * event manager, the hand-out of difficulty records, and the lookup of the main manager singleton.
 * The journal outlives a single test, so it has to be emptied before each one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "game/core/game_classes_references.h"
#include "game/core/initializable.h"
#include "game/core/initializer.h"
#include "game/core/level_initializable_check.h"
#include "game/core/main_manager.h"
#include "game/core/mono_singleton.h"
#include "game/core/vorn_behaviour.h"
#include "game/events/event_manager.h"
#include "game/race/ai_difficulty_settings.h"
#include "support/game_world.h"

namespace {

using ::testing::ElementsAre;
using Vorn::Managers::MainManager;
using Vorn::Managers::Game::VornBehaviour;

// Global so that components created inside scene builders can write to it without being handed a
// pointer. Entries stay until someone clears them, so a test that runs two passes clears it in
// between.
std::vector<std::string> journal;

// Stands for an ordinary initialisable component: the level pass and the Initializer component
// both reach it through IInitializable, so one entry appears per call.
class Part : public engine::Behaviour, public IInitializable {
public:
    void Initialize() override { journal.push_back(gameObject().name()); }
};

// Its hook is called by the static VornBehaviour::Initialize pass, which makes the journal order
// the pass order. The name returned by FullTypeName is the one that appears in brackets in the
// trace line.
class Ranked : public VornBehaviour {
public:
    void OnSceneLoadComplete() override { journal.push_back(gameObject().name()); }
    std::string FullTypeName() const override { return "Test.Ranked"; }
};

class InitializationTest : public ::testing::Test {
protected:
    InitializationTest() { journal.clear(); }

    // The new scene joins those already loaded, so a test can hold two levels at once. The builder
    // has run by the time this returns, which callers rely on when it fills their local pointers.
    engine::Scene& Load(std::function<void(engine::Scene&)> builder) {
        // The counter is raised here and read again on the next line, so both lines use the same
        // name: the first call registers and loads "Scene1", the second "Scene2".
        engine::SceneManager::Register("Scene" + std::to_string(++scenes), "", std::move(builder));
        return *engine::SceneManager::LoadScene("Scene" + std::to_string(scenes), engine::LoadSceneMode::Additive);
    }

    testing_support::GameWorld world;
    int scenes = 0;
};

TEST_F(InitializationTest, ThePriorityPassRunsInAscendingPriorityInactiveObjectsIncluded) {
    Load([](engine::Scene& scene) {
        // The creation order 5, -1, 3 differs from the ascending order -1, 3, 5, so a pass that
        // simply followed creation order would fail.
        for (auto [name, priority] : {std::pair{"five", 5}, {"minus-one", -1}, {"three", 3}}) {
            scene.CreateGameObject(name).AddComponent<Ranked>().priorityLevel = priority;
        }
        // Root 2 is "three", the last one created. It must still show up in the middle of the
        // journal although it is inactive.
        scene.GetRoot(2).SetActive(false);
    });
    VornBehaviour::Initialize();
    EXPECT_THAT(journal, ElementsAre("minus-one", "three", "five"));
    EXPECT_EQ(VornBehaviour::SceneMonos.size(), 3u);
}

TEST_F(InitializationTest, ThePassTracesEachObjectOnlyWithLoggingOn) {
    Load([](engine::Scene& scene) { scene.CreateGameObject("marker").AddComponent<Ranked>().priorityLevel = 7; });
    // Capturing starts after the scene is loaded, so the line counts below concern the two passes
    // and not the load.
    engine::LogCapture log;
    VornBehaviour::Initialize();
    EXPECT_TRUE(log.Lines().empty());
    VornBehaviour::setLog(true);
    VornBehaviour::Initialize();
    // The log switch is static and would stay on for later tests. It is turned off before the
    // ASSERT, which leaves the test body when it fails.
    VornBehaviour::setLog(false);
    // Two passes ran over one object, but only the second had logging on, hence exactly one line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Initializing :... marker (Test.Ranked)-Priority:7");
}

TEST_F(InitializationTest, TheLevelPassSkipsInactiveObjectsAndTheInitializerTakesThemAll) {
    engine::Scene& scene = Load([](engine::Scene& scene) {
        engine::GameObject& level = scene.CreateGameObject("level");
        level.AddComponent<LevelInitializableCheck>();
        level.CreateChild("first").AddComponent<Part>();
        engine::GameObject& group = level.CreateChild("group");
        auto& initializer = group.AddComponent<Vellox::Initializer>();
        // This flag decides whether the Initializer does its work when the priority pass reaches
        // it; the end of the test switches it off and expects an empty journal.
        initializer.runInitializer = true;
        group.AddComponent<Part>();
        engine::GameObject& hidden = group.CreateChild("hidden");
        hidden.AddComponent<Part>();
        hidden.CreateChild("below-hidden").AddComponent<Part>();
        // Switching off "hidden" also makes "below-hidden" inactive in the hierarchy, though its
        // own flag stays on. The level pass must therefore skip both.
        hidden.SetActive(false);
        level.CreateChild("last").AddComponent<Part>();
    });
    // The level pass walks down from the object holding the check, in child order: "first",
    // "group", "last".
    scene.GetRoot(0).GetComponent<LevelInitializableCheck>()->LevelInitialized();
    EXPECT_THAT(journal, ElementsAre("first", "group", "last"));
    journal.clear();
    // This pass gets to the parts through the Initializer on "group", so it covers that object and
    // what lies below it, inactive ones included. "first" and "last" are siblings outside that
    // subtree and must not appear.
    VornBehaviour::Initialize();
    EXPECT_THAT(journal, ElementsAre("group", "hidden", "below-hidden")) << "initialised a second time, then the rest";

    journal.clear();
    // Child 1 of "level" is "group", since "first" was created before it.
    scene.GetRoot(0).GetChild(1).GetComponent<Vellox::Initializer>()->runInitializer = false;
    VornBehaviour::Initialize();
    EXPECT_TRUE(journal.empty());
}

TEST_F(InitializationTest, AnErrorStopsThePassAtThatObject) {
    // Throws from the middle child, so the journal tells whether the pass went on to the next
    // sibling.
    struct Failing : engine::Behaviour, IInitializable {
        void Initialize() override { throw engine::ArgumentError("broken"); }
    };
    engine::Scene& scene = Load([](engine::Scene& scene) {
        engine::GameObject& level = scene.CreateGameObject("level");
        level.AddComponent<LevelInitializableCheck>();
        level.CreateChild("before").AddComponent<Part>();
        level.CreateChild("broken").AddComponent<Failing>();
        level.CreateChild("after").AddComponent<Part>();
    });
    // The error has to leave LevelInitialized itself: "before" is already initialised and stays
    // so, while "after" is not reached.
    EXPECT_THROW(scene.GetRoot(0).GetComponent<LevelInitializableCheck>()->LevelInitialized(), engine::ArgumentError);
    EXPECT_THAT(journal, ElementsAre("before"));
}

// Adds what a level's reference object needs around it: a registry in a scene of its own, with a
// working event manager. Levels are then loaded next to it, so unloading one leaves the registry
// alone.
class GameClassesReferencesTest : public InitializationTest {
protected:
    GameClassesReferencesTest() {
        Load([this](engine::Scene& scene) {
            registry = &scene.CreateGameObject("registry").AddComponent<MainManager>(false);
        });
        registry->eventManager = std::make_unique<Vorn::Managers::Events::EventManager>();
        registry->eventManager->Initialize();
    }
    // Puts the level info on the same object as the references and the spline on a child, which is
    // where Initialize has to find them. The returned reference is valid only while that level's
    // scene is loaded.
    GameClassesReferences& AddLevel(AIDifficultySettings* difficulty) {
        GameClassesReferences* made = nullptr;
        Load([&](engine::Scene& scene) {
            engine::GameObject& level = scene.CreateGameObject("level");
            made = &level.AddComponent<GameClassesReferences>();
            auto& info = level.AddComponent<LevelInfo>();
            info.AIDifficultySettings = difficulty;
            level.CreateChild("track").AddComponent<engine::SplineComputer>();
        });
        return *made;
    }
    MainManager* registry = nullptr;
};

TEST_F(GameClassesReferencesTest, InitializeFindsTheLevelResetsItsStagesAndPublishesItselfLast) {
    auto& difficulty = engine::Assets::Load<AIDifficultySettings>("difficulty/Normal");
    // One record is taken from each list before Initialize runs, so the -1 checks below test a
    // reset rather than an asset nobody has used yet.
    difficulty.GetEnemyStartDatas();
    difficulty.GetSpeedChangeData();
    GameClassesReferences& first = AddLevel(&difficulty);

    // Starts as true so that the later EXPECT_FALSE also fails if the event is not raised at all.
    bool sawInstance = true;
    // Notes whether the instance was already published at the moment the event arrives; looking
    // after Initialize returns would be too late to tell the order.
    struct Probe : engine::Behaviour {
        bool* saw;
        void OnOpen(Vorn::Managers::Events::EventArgs*) { *saw = static_cast<bool>(GameClassesReferences::Instance); }
    };
    auto& probe = registry->gameObject().AddComponent<Probe>();
    probe.saw = &sawInstance;
    // Has to be registered before Initialize is called, because the event is raised during that
    // call.
    registry->eventManager->Register(EventTypes::StartTutorialOpen,
                                     Vorn::Managers::Events::EventManager::SimpleCallback(&probe, &Probe::OnOpen), false);
    first.Initialize();
    EXPECT_FALSE(sawInstance) << "StartTutorialOpen comes before the first registry is published";
    EXPECT_EQ(GameClassesReferences::Instance.Get(), &first);
    EXPECT_TRUE(first.TrackSpline);
    EXPECT_EQ(first.LevelInfo->AIDifficultySettings, &difficulty);
    EXPECT_EQ(difficulty.counters, -1);
    EXPECT_EQ(difficulty.activeStages, -1);

    GameClassesReferences& second = AddLevel(&difficulty);
    second.MakeInstance();
    EXPECT_EQ(GameClassesReferences::Instance.Get(), &first) << "the first stays while it lives";
    // Ends the life of the first level, after which `first` must not be used. Only then may the
    // second take over as the instance.
    engine::SceneManager::UnloadScene(engine::Ref<engine::Scene>(first.gameObject().scene()));
    second.MakeInstance();
    EXPECT_EQ(GameClassesReferences::Instance.Get(), &second);
}

TEST_F(GameClassesReferencesTest, WithoutALevelInfoItFailsBeforeRaisingAnything) {
    GameClassesReferences* made = nullptr;
    // AddLevel is not used here because it adds a level info, and the lack of one is the case
    // under test.
    Load([&](engine::Scene& scene) { made = &scene.CreateGameObject("bare").AddComponent<GameClassesReferences>(); });
    EXPECT_THROW(made->Initialize(), engine::NullReferenceError);
}

TEST(AIDifficultySettingsTest, RecordsAreHandedOutInTurnThenTheLastRepeats) {
    AIDifficultySettings settings;
    settings.EnemyStartSpeedDatas = {{30, 1}, {31, 2}, {32, 3}};
    settings.SpeedChangeDatas = {{0.1f}, {0.5f}, {0.9f}};
    std::vector<float> speeds;
    // Five reads from three records: the first three give 30, 31 and 32, and the two reads past
    // the end repeat 32 instead of failing.
    for (int i = 0; i < 5; ++i) speeds.push_back(settings.GetEnemyStartDatas().MaxSpeed);
    EXPECT_THAT(speeds, ElementsAre(30, 31, 32, 32, 32));
    std::vector<float> stages;
    for (int i = 0; i < 5; ++i) stages.push_back(settings.GetSpeedChangeData().TargetPercent);
    EXPECT_THAT(stages, ElementsAre(0.1f, 0.5f, 0.9f, 0.9f, 0.9f));
    // Sends the hand-out back to the first record, so the next read gives 30 again rather than the
    // repeated 32.
    settings.Reset();
    EXPECT_EQ(settings.GetEnemyStartDatas().MaxSpeed, 30);
}

TEST_F(InitializationTest, TheSingletonIsFoundOrMadeAndSearchedAgainAfterADestruction) {
    // An empty scene holds no MainManager, so the first lookup has to make one.
    Load([](engine::Scene&) {});
    engine::LogCapture log;  // a registry made on demand has no references: its boot stops early
    MainManager* made = MainManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Vorn.Managers.MainManager (Singleton)");
    EXPECT_EQ(MainManager::Instance(), made);
    EXPECT_TRUE(log.Contains("NullReferenceError", engine::LogLevel::Error));

    // From here on `made` points to a destroyed object. The next lookup must not return it, and
    // has to find the one placed in the new scene rather than create another.
    engine::Object::DestroyImmediate(&made->gameObject());
    MainManager* placed = nullptr;
    Load([&](engine::Scene& scene) { placed = &scene.CreateGameObject("placed").AddComponent<MainManager>(false); });
    EXPECT_EQ(MainManager::Instance(), placed) << "after a destruction the lookup searches again";
    // The flag set by the destruction stays on, yet the lookup above still returned the placed
    // manager.
    EXPECT_TRUE(MainManager::ShuttingDown());
}

}  // namespace
