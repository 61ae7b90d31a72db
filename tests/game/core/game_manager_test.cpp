/*
 * Checks how GameManager handles the start and end of a level, on a small hand-built scene instead
 * of a booted game. Most tests store a counter and a level order in the prefs, finish a race in a
 * chosen place, then read back the prefs and the registry's loadType. A table of cases works out
 * at which counters the order is built anew. Other tests follow errors, the LevelStart event and
 * the LevelLoaded record, and the last one reads and writes the level list's text without any
 * world.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_classes_references.h"
#include "game/race/driver_info.h"
#include "game/core/game_manager.h"
#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/levels/level_list.h"
#include "support/game_world.h"

namespace {

using Vorn::Managers::GameManager;
using Vorn::Managers::LoadType;
using Vorn::Managers::MainManager;
using Vorn::Managers::Events::EventArgs;
using Vorn::Managers::Events::EventManager;
using Vorn::Managers::Scene::LevelList;

// A registry with its bus, a game manager, and a level whose player's place the test sets.
class GameManagerTest : public ::testing::Test {
protected:
    // The lambda runs while the scene loads and fills the fixture's pointers, so they can be used
    // only after LoadScene. The bus is attached by hand afterwards, before any test can raise an
    // event on it.
    GameManagerTest() {
        engine::SceneManager::Register("Rig", "", [this](engine::Scene& scene) {
            registry = &scene.CreateGameObject("registry").AddComponent<MainManager>(false);
            manager = &scene.CreateGameObject("game").AddComponent<GameManager>();
            engine::GameObject& player = scene.CreateGameObject("player");
            auto& infos = player.AddComponent<PlayerComponentInfos>();
            driver = &player.AddComponent<DriverInfo>();
            infos.PlayerDriverInfo = driver;
            references = &scene.CreateGameObject("references").AddComponent<GameClassesReferences>();
            references->PlayerComponentInfos = &infos;
        });
        engine::SceneManager::LoadScene("Rig");
        registry->eventManager = std::make_unique<EventManager>();
        registry->eventManager->Initialize();
        references->MakeInstance();
    }

    // Calls the handler directly and not through the bus. The place goes in first, because
    // LevelSuccess reads it from the player's driver info.
    void Finish(int place) {
        driver->SetPlacement(place, "");
        manager->LevelSuccess(nullptr);
    }
    // The result is dereferenced without a check, so call this only while the stored text is a
    // valid list.
    LevelList SavedList() { return *LevelList::FromJson(engine::Prefs::GetString("LevelList")); }

    testing_support::GameWorld world;
    MainManager* registry = nullptr;
    GameManager* manager = nullptr;
    DriverInfo* driver = nullptr;
    GameClassesReferences* references = nullptr;
};

// Starting from 0, fourth place leaves the counter alone, third takes it to 1 and first to 2,
// where the map replaces the level as the next load.
TEST_F(GameManagerTest, OnlyAPodiumPlaceAdvancesTheCounterAndTheMapComesFromTwo) {
    manager->totalLevelCount = 8;
    engine::Prefs::SetString("LevelList", R"({"levels":[0,1,2,3,4,5,6,7]})");
    Finish(4);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 0);
    Finish(3);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
    EXPECT_EQ(registry->loadType, LoadType::Level) << "at 1 the next load is still a level";
    Finish(1);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 2);
    EXPECT_EQ(registry->loadType, LoadType::MapScene);
}

// The first rebuild comes when the counter reaches total, and later ones each total minus
// tutorials after that, since a rebuilt order leaves the tutorials out. With 10 levels and 2
// tutorials that gives 10, 18 and 26; the next, 34, is past the last counter tried.
struct RebuildCase {
    int total;
    int tutorials;
    bool shuffle;
    std::vector<int> rebuildAt;  // counters up to 30 at which the order is built anew
};

class RebuildTest : public GameManagerTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(RebuildTest, TheOrderIsBuiltAnewEachTimeItHasBeenPlayedThrough) {
    const RebuildCase& c = GetParam();
    manager->totalLevelCount = c.total;
    manager->tutorialLevelCount = c.tutorials;
    manager->shuffle = c.shuffle;
    LevelList first;
    // The first order holds all the levels, tutorials included, numbered from 0.
    first.levels.resize(c.total);
    std::iota(first.levels.begin(), first.levels.end(), 0);
    engine::Prefs::SetString("LevelList", first.ToJson());

    std::vector<int> rebuilt;
    for (int counter = 1; counter <= 30; ++counter) {
        // A marker list of the right length shows whether the next finish writes a new one.
        LevelList marker = SavedList();
        // No level has the number -1, so a rebuilt order differs from the marker even when a
        // shuffle happens to give the same order as before. The marker takes the length of the
        // saved list, which shrinks at the first rebuild when there are tutorials.
        std::fill(marker.levels.begin(), marker.levels.end(), -1);
        engine::Prefs::SetString("LevelList", marker.ToJson());
        Finish(1);
        // First place moves the counter by one each time, so it keeps step with the loop.
        ASSERT_EQ(engine::Prefs::GetInt("Level"), counter);
        LevelList now = SavedList();
        if (now.levels != marker.levels) {
            rebuilt.push_back(counter);
            // A multiset ignores the order but still shows a level that is missing or doubled. For
            // 10 levels and 2 tutorials it must hold 2 to 9.
            std::multiset<int> entries(now.levels.begin(), now.levels.end());
            std::multiset<int> expected;
            for (int i = c.tutorials; i < c.total; ++i) expected.insert(i);
            EXPECT_EQ(entries, expected) << "at " << counter << ": the levels after the tutorials, once each";
            if (!c.shuffle) {
                EXPECT_TRUE(std::is_sorted(now.levels.begin(), now.levels.end()));
            }
        }
    }
    EXPECT_EQ(rebuilt, c.rebuildAt);
}

// The second case has no tutorials, so its rebuilds are a full 10 apart; the third repeats after 8
// - 2 = 6 levels.
INSTANTIATE_TEST_SUITE_P(Table, RebuildTest,
                         ::testing::Values(RebuildCase{10, 2, true, {10, 18, 26}},
                                           RebuildCase{10, 0, false, {10, 20, 30}},
                                           RebuildCase{8, 2, true, {8, 14, 20, 26}}));

// Counter 18 is a rebuild point for these counts, being 10 + 8. Fifth place does not move the
// counter, but the order is still written anew, so the rebuild depends on where the counter stands
// and not on its having moved.
TEST_F(GameManagerTest, AFinishOffThePodiumOnARebuildPointReshufflesAgain) {
    manager->totalLevelCount = 10;
    manager->tutorialLevelCount = 2;
    manager->shuffle = true;
    engine::Prefs::SetInt("Level", 18);
    engine::Prefs::SetString("LevelList", R"({"levels":[-1,-1,-1,-1,-1,-1,-1,-1]})");
    Finish(5);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 18);
    LevelList saved = SavedList();
    EXPECT_EQ(saved.levels.size(), 8u);
    EXPECT_EQ(std::count(saved.levels.begin(), saved.levels.end(), -1), 0) << "the order was built anew";
}

// Each step starts from what the failed one before it left behind. The first finish takes the
// counter from 1 to 2 before it throws, the second takes it to 3, and the third throws before
// touching it.
TEST_F(GameManagerTest, FaultsStopWhereTheyOccur) {
    manager->totalLevelCount = 2;
    manager->tutorialLevelCount = 3;
    engine::Prefs::SetString("LevelList", R"({"levels":[0,1]})");
    // The finish brings the counter to 2, which equals the total, so a rebuild is due. It would
    // have to hold 2 - 3 levels, and that is the error.
    engine::Prefs::SetInt("Level", 1);
    EXPECT_THROW(Finish(1), engine::ArgumentError) << "more tutorials than levels";
    EXPECT_EQ(engine::Prefs::GetString("LevelList"), R"({"levels":[0,1]})") << "the old order stays";

    engine::Prefs::SetString("LevelList", "not json");
    EXPECT_THROW(Finish(1), engine::NullReferenceError);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 3) << "the counter moved before the list was read";

    // The player is a separate object, so Finish can still set the place. The references pointer
    // must not be used after this.
    engine::Object::DestroyImmediate(&references->gameObject());
    EXPECT_THROW(Finish(1), engine::NullReferenceError) << "no level registry";
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 3);
}

// The startGame flag works as a latch: the first call sets it and raises the event, and further
// calls do nothing until it is cleared.
TEST_F(GameManagerTest, StartGameRaisesLevelStartOncePerLevel) {
    int starts = 0;
    int lastValue = -1;
    // Holds pointers to the test's local variables, so events may reach it only while the test is
    // running.
    struct Counter : engine::Behaviour {
        int* starts;
        int* value;
        void OnStart(EventArgs* args) {
            ++*starts;
            *value = dynamic_cast<Vorn::Managers::Events::IntArgs*>(args)->value;
        }
    };
    auto& counter = manager->gameObject().AddComponent<Counter>();
    counter.starts = &starts;
    counter.value = &lastValue;
    // The callback must be registered before StartGame, or the first event would go uncounted.
    registry->eventManager->Register(EventTypes::LevelStart, EventManager::SimpleCallback(&counter, &Counter::OnStart),
                                     false);
    engine::Prefs::SetInt("Level", 4);
    manager->StartGame();
    manager->StartGame();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(lastValue, 4) << "LevelStart carries the saved counter";
    manager->startGame = false;  // as a new LevelLoaded leaves it
    manager->StartGame();
    EXPECT_EQ(starts, 2);
}

TEST_F(GameManagerTest, LevelLoadedCopiesTheCountsOnlyFromItsOwnRecord) {
    registry->loadType = LoadType::MapScene;  // no level marker is needed for the map
    Vorn::Managers::Events::LevelLoadedArgs args(2, 8, true, true, true);
    manager->startGame = true;
    manager->LevelLoaded(&args);
    EXPECT_EQ(manager->tutorialLevelCount, 2);
    EXPECT_EQ(manager->totalLevelCount, 8);
    EXPECT_TRUE(manager->shuffle);
    EXPECT_FALSE(manager->startGame);

    // A record of another type leaves the counts as they were, yet startGame is still cleared, so
    // the reset does not depend on the type.
    Vorn::Managers::Events::IntArgs other(5);
    manager->startGame = true;
    manager->LevelLoaded(&other);
    EXPECT_EQ(manager->totalLevelCount, 8);
    EXPECT_FALSE(manager->startGame) << "both passes still ran";

    registry->loadType = LoadType::Level;
    EXPECT_THROW(manager->LevelLoaded(nullptr), engine::NullReferenceError) << "a level needs its marker";
}

TEST(LevelListTest, TextForm) {
    LevelList list;
    EXPECT_EQ(list.ToJson(), R"({"levels":[]})");
    list.levels = {3, 1, 2};
    EXPECT_EQ(list.ToJson(), R"({"levels":[3,1,2]})");

    // No value means that the text must be refused, while an empty vector means that it is
    // accepted and holds no levels.
    struct Case {
        const char* text;
        std::optional<std::vector<int32_t>> levels;
    };
    // Spaces, unknown keys and a missing levels key are accepted. A fraction, a string in place of
    // the array, a bare array, an empty text and a cut-off one are refused, as is 4294967296,
    // which is 2 to the power 32 and does not fit an int32_t.
    for (const Case& c : std::vector<Case>{
             {R"({"levels":[0,1,2]})", std::vector<int32_t>{0, 1, 2}},
             {R"( { "other": true, "levels" : [ 5 ] } )", std::vector<int32_t>{5}},
             {R"({})", std::vector<int32_t>{}},
             {R"({"levels":[1.5]})", std::nullopt},
             {R"({"levels":[4294967296]})", std::nullopt},
             {R"({"levels":"0,1"})", std::nullopt},
             {R"([0,1])", std::nullopt},
             {"", std::nullopt},
             {"{\"levels\":[0,", std::nullopt},
         }) {
        std::optional<LevelList> read = LevelList::FromJson(c.text);
        // Both sides must agree here before the levels are compared, so the expected value is
        // dereferenced only when there is one.
        ASSERT_EQ(read.has_value(), c.levels.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(read->levels, *c.levels) << c.text;
        }
    }
}

}  // namespace
