/*
 * Runs LevelManager on small registered scenes and checks which level it loads, which order it
 * saves and what it reports. A test sets up the levels and the saved keys first, then loads the
 * Loader scene, whose LevelLoader points at the fixture's manager and sets off the load. The saved
 * counter picks a position in the saved order; a damaged order is rebuilt and a level that is left
 * out is passed over. Results are read from the open scenes, the registry, the preferences, the
 * log and the LevelLoaded events that LoadedCounter keeps.
 */
#include "game/levels/level_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "engine/prefs/prefs.h"
#include "game/core/main_manager.h"
#include "game/core/vorn_behaviour.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/levels/level_loader.h"
#include "game/levels/level_template.h"
#include "support/game_world.h"

namespace {

using ::testing::ElementsAre;
using Vorn::Managers::LevelManager;
using Vorn::Managers::LevelTypes;
using Vorn::Managers::LoadType;
using Vorn::Managers::MainManager;
using Vorn::Managers::Events::EventManager;
using Vorn::Managers::Events::LevelLoadedArgs;
using Vorn::Managers::Scene::LevelLoader;
using Vorn::Utility::SceneReference;

// A registry, eight small test scenes, two level templates, and a level manager set up by each test.
class LevelManagerTest : public ::testing::Test {
protected:
    // Scene and template builders are only stored here and run when their scene or template is
    // loaded. That is why they capture the fixture or a copy of the name, and not the loop
    // variables by reference.
    LevelManagerTest() {
        for (int i = 0; i < 8; ++i) {
            std::string name = "Track" + std::to_string(i);
            engine::SceneManager::Register(name, "Test/" + name + ".scene",
                                           [name](engine::Scene& s) { s.CreateGameObject(name + "-root"); });
        }
        engine::SceneManager::Register("Map", "Test/Map.scene", [](engine::Scene&) {});
        engine::SceneManager::Register("Shared", "Test/Shared.scene", [](engine::Scene&) {});
        engine::SceneManager::Register("Loader", "Test/Loader.scene", [this](engine::Scene& s) {
            s.CreateGameObject("loader").AddComponent<LevelLoader>().levelManager = &levels;
        });
        for (const char* name : {"TemplateA", "TemplateB"}) {
            engine::Templates::Register(name, [](engine::GameObject& root) {
                root.AddComponent<Vorn::Managers::Scene::LevelTemplate>();
            });
        }
        engine::SceneManager::Register("Rig", "", [this](engine::Scene& s) {
            registry = &s.CreateGameObject("registry").AddComponent<MainManager>(false);
        });
        // Loading this scene is what sets registry, so it has to come before the first use of that
        // pointer below.
        engine::SceneManager::LoadScene("Rig");
        registry->eventManager = std::make_unique<EventManager>();
        registry->eventManager->Initialize();
        // The call to counter() creates the listener on the registry's object, which exists only
        // now that the scene is loaded.
        registry->eventManager->Register(EventTypes::LevelLoaded,
                                         EventManager::SimpleCallback(&counter(), &LoadedCounter::OnLoaded),
                                         false);
        levels.MapScene = SceneReference("Test/Map.scene");
        levels.templateLevelScene = SceneReference("Test/Shared.scene");
        // These two settings come back in the LevelLoaded event: the start index 2 as
        // tutorialLevelCount and the flag as shuffle.
        levels.loopStartIndex = 2;
        levels.isRandomAfterFinish = true;
    }

    // Keeps a copy of the arguments of each event, so tests can look at them after the callback
    // has returned. It is registered for LevelLoaded alone, so the cast expects LevelLoadedArgs.
    struct LoadedCounter : engine::Behaviour {
        std::vector<LevelLoadedArgs> seen;
        void OnLoaded(Vorn::Managers::Events::EventArgs* args) {
            seen.push_back(*dynamic_cast<LevelLoadedArgs*>(args));
        }
    };
    // Adds the component on the first call and returns the same one afterwards. The registry must
    // be set before that first call.
    LoadedCounter& counter() {
        if (!counter_) counter_ = &registry->gameObject().AddComponent<LoadedCounter>();
        return *counter_;
    }

    // Replaces any earlier list with Track0 up to Track(count - 1). The count may be at most 8,
    // the number of Track scenes registered.
    void UseScenes(int count) {
        levels.levelType = LevelTypes::Scene;
        levels.scenes.clear();
        for (int i = 0; i < count; ++i)
            levels.scenes.emplace_back("Test/Track" + std::to_string(i) + ".scene");
    }
    // What arrives through the level loader scene, as the game manager asks for it.
    void LoadThroughTheLoader() {
        // Additive loading keeps the Rig scene open, and with it the registry and the listener.
        // The frames after it let the loader scene start and the level arrive.
        engine::SceneManager::LoadSceneAsync("Loader", engine::LoadSceneMode::Additive);
        world.app.RunFrames(3);
    }
    // Leaves out the two helper scenes, so the result is whatever the manager loaded. A level that
    // was not unloaded would show up as an extra name.
    std::vector<std::string> LevelScenes() {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
            std::string name = engine::SceneManager::GetSceneAt(i)->name();
            if (name != "Rig" && name != "Loader") names.push_back(name);
        }
        return names;
    }

    testing_support::GameWorld world;
    LevelManager levels;
    MainManager* registry = nullptr;
    LoadedCounter* counter_ = nullptr;
};

TEST_F(LevelManagerTest, AFirstStartBuildsTheOrderAndLoadsTheFirstLevel) {
    // No key is saved, so the order is created as 0 to 4 and the first entry is loaded.
    UseScenes(5);
    engine::LogCapture log;
    LoadThroughTheLoader();
    EXPECT_EQ(engine::Prefs::GetString("LevelList"), R"({"levels":[0,1,2,3,4]})");
    EXPECT_TRUE(log.Contains("Create level List"));
    EXPECT_THAT(LevelScenes(), ElementsAre("Track0"));
    EXPECT_EQ(registry->lastLoadedScene, "Test/Track0.scene");
    ASSERT_EQ(counter().seen.size(), 1u);
    const LevelLoadedArgs& args = counter().seen[0];
    EXPECT_EQ(args.tutorialLevelCount, 2);
    EXPECT_EQ(args.totalLevelCount, 5);
    EXPECT_TRUE(args.shuffle);
    EXPECT_TRUE(args.sceneMode);
}

// One row of the table: the counter, saved order and number of levels before the load, then the
// scene and the saved order expected after it.
struct SelectionCase {
    int counter;
    const char* savedList;  // nullptr: nothing saved
    int sceneCount;
    const char* expectedScene;
    const char* expectedList;
};

class SelectionTest : public LevelManagerTest, public ::testing::WithParamInterface<SelectionCase> {};

// The position is the counter modulo the length of the order. In the first row 7 % 3 = 1, and
// entry 1 of [2,3,4] is level 3, so Track3 loads.
TEST_P(SelectionTest, TheCounterPicksAPositionOfTheOrder) {
    const SelectionCase& c = GetParam();
    UseScenes(c.sceneCount);
    engine::Prefs::SetInt("Level", c.counter);
    if (c.savedList) engine::Prefs::SetString("LevelList", c.savedList);
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre(c.expectedScene));
    EXPECT_EQ(engine::Prefs::GetString("LevelList"), c.expectedList);
}

// The remaining rows follow the same rule once it is settled which order applies: 3 % 8 = 3 in the
// order rebuilt for eight levels, 9 % 5 = 4 in the kept order of five, and 5 % 4 = 1 in the order
// rebuilt because level 6 does not exist.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectionTest,
    ::testing::Values(
        SelectionCase{7, R"({"levels":[2,3,4]})", 5, "Track3", R"({"levels":[2,3,4]})"},
        // More levels than the saved order while the player is still in the first pass: built anew.
        SelectionCase{3, R"({"levels":[0,1,2,3,4]})", 8, "Track3", R"({"levels":[0,1,2,3,4,5,6,7]})"},
        // Past the first pass the saved order stays.
        SelectionCase{9, R"({"levels":[0,1,2,3,4]})", 8, "Track4", R"({"levels":[0,1,2,3,4]})"},
        // An entry beyond the level count names no level: the order is rebuilt (see the damaged values).
        SelectionCase{5, R"({"levels":[6]})", 4, "Track1", R"({"levels":[0,1,2,3]})"}));

TEST_F(LevelManagerTest, TheMapComesWhenTheRegistrySaysSoAndGoesAtTheNextLoad) {
    UseScenes(3);
    LoadThroughTheLoader();
    registry->loadType = LoadType::MapScene;
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre("Map"));
    EXPECT_EQ(registry->lastLoadedScene, "Test/Map.scene");
    EXPECT_EQ(counter().seen.back().totalLevelCount, 3) << "the map reports like a level scene";
    // The counter was not touched by the map, so the same level comes back and the map's scene is
    // gone.
    registry->loadType = LoadType::Level;
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre("Track0"));
}

TEST_F(LevelManagerTest, TemplateLevelsArePlacedIntoTheSharedSceneAndNeverShowTheMap) {
    levels.levelType = LevelTypes::Template;
    levels.levelTemplates = {engine::Templates::Get("TemplateA"), engine::Templates::Get("TemplateB")};
    // Asks for the map on purpose: with template levels the request has no effect and the shared
    // scene is loaded.
    registry->loadType = LoadType::MapScene;
    engine::LogCapture log;
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre("Shared"));
    ASSERT_TRUE(registry->lastLoadedSceneTemplate);
    engine::GameObject& first = *registry->lastLoadedSceneTemplate;
    EXPECT_EQ(first.name(), "TemplateA");
    EXPECT_EQ(first.scene()->name(), "Shared");
    EXPECT_EQ(registry->lastLoadedScene, "Test/Shared.scene");
    EXPECT_FALSE(counter().seen.back().sceneMode);
    EXPECT_EQ(counter().seen.back().totalLevelCount, 2);

    Vorn::Managers::Game::VornBehaviour::Initialize();
    EXPECT_TRUE(log.Contains("Initalized Level: TemplateA"));

    // Taken before the next load, because the plain reference must not be used once its object is
    // destroyed. The Ref turns false at that point, which is what the check below relies on.
    engine::Ref<engine::GameObject> old(first);
    // Position 1 % 2 = 1 is the second template.
    engine::Prefs::SetInt("Level", 1);
    LoadThroughTheLoader();
    EXPECT_FALSE(old) << "the previous template went with its scene";
    EXPECT_THAT(LevelScenes(), ElementsAre("Shared"));
    EXPECT_EQ(registry->lastLoadedSceneTemplate->name(), "TemplateB");
}

TEST_F(LevelManagerTest, NoLevelsMeansNoLevel) {
    // With no type and no templates the shared scene still opens, but picking a level from the
    // empty list raises an IndexError. It is logged, no template is placed and no LevelLoaded is
    // sent.
    levels.levelType = LevelTypes::None;
    engine::LogCapture log;
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre("Shared")) << "levels of no type take the template way";
    EXPECT_FALSE(registry->lastLoadedSceneTemplate);
    EXPECT_TRUE(log.Contains("IndexError", engine::LogLevel::Error));
    EXPECT_TRUE(counter().seen.empty());
}

// Counts the lines of level Error or above that contain the text. An empty text is found in every
// line, so the default counts all errors.
size_t Errors(const engine::LogCapture& log, std::string_view text = "") {
    size_t n = 0;
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level >= engine::LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

// Joins the captured lines into one string, to be printed when an expectation fails.
std::string Text(const engine::LogCapture& log) {
    std::string all;
    for (const engine::LogLine& line : log.Lines()) all += line.text + "\n";
    return all;
}

// A damaged store: each value is logged once as an error naming it, the order is rebuilt as on a
// first start, and the level the counter then selects loads.
struct DamagedOrderCase {
    const char* name;
    // A function rather than a value, since the table is built before any test runs, and the keys
    // may only be written once the fixture's world exists.
    std::function<void()> store;
    const char* logged;  // part of the one error line
    int counter;         // as read after the repair
    const char* expectedScene;
};

class DamagedOrderTest : public LevelManagerTest, public ::testing::WithParamInterface<DamagedOrderCase> {};

// Whatever the damage, the saved order must end as 0 to 7, and exactly one error may be logged,
// naming the bad value.
TEST_P(DamagedOrderTest, IsLoggedOnceAndRebuiltAndTheLevelLoads) {
    const DamagedOrderCase& c = GetParam();
    UseScenes(8);
    c.store();
    // Starts after the damaged values are stored, so only what the load itself logs is counted.
    engine::LogCapture log;
    LoadThroughTheLoader();
    EXPECT_EQ(engine::Prefs::GetString("LevelList"), R"({"levels":[0,1,2,3,4,5,6,7]})");
    // The default of -99 is no case's expected counter, so a missing key cannot pass for a
    // repaired one.
    EXPECT_EQ(engine::Prefs::GetInt("Level", -99), c.counter);
    EXPECT_THAT(LevelScenes(), ElementsAre(c.expectedScene));
    EXPECT_EQ(Errors(log, ""), 1) << Text(log);
    EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << Text(log);

    // Sound now: the next load reads it as it is and logs nothing.
    engine::LogCapture again;
    LoadThroughTheLoader();
    EXPECT_EQ(Errors(again, ""), 0) << Text(again);
}

// The default counter of 3 lies inside the first pass through eight levels; cases that need a
// player beyond it pass 8 or more.
void Stored(const char* list, int32_t level = 3) {
    engine::Prefs::SetString("LevelList", list);
    engine::Prefs::SetInt("Level", level);
}

// Each scene follows from the counter modulo the eight rebuilt entries: 3 gives Track3, 8 gives
// Track0, 9 gives Track1 and 12 gives Track4. Entry 8 is the first that names no level, as they
// count from 0, and 4294967296 is 2 to the power of 32, one more than 32 bits hold. In the last
// case the list is sound and only the counter is repaired, to 0. The function at the end turns
// each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedOrderTest,
    ::testing::Values(
        DamagedOrderCase{"NotJson", [] { Stored("not json{"); },
                         R"("LevelList" (text "not json{") does not read)", 3, "Track3"},
        DamagedOrderCase{"EmptyText", [] { Stored(""); }, R"("LevelList" (text "") does not read)", 3,
                         "Track3"},
        DamagedOrderCase{"IntRow",
                         [] {
                             // Written directly, because Stored saves the list as text and this
                             // case needs an integer under that key.
                             engine::Prefs::SetInt("LevelList", 5);
                             engine::Prefs::SetInt("Level", 3);
                         },
                         R"("LevelList" (int 5) does not read)", 3, "Track3"},
        DamagedOrderCase{"TopLevelArray", [] { Stored("[0,1,2]"); }, "does not read as a level list", 3,
                         "Track3"},
        DamagedOrderCase{"Strings", [] { Stored(R"({"levels":["a","b"]})"); },
                         "does not read as a level list", 3, "Track3"},
        DamagedOrderCase{"Fraction", [] { Stored(R"({"levels":[0.5]})"); }, "does not read as a level list",
                         3, "Track3"},
        DamagedOrderCase{"Beyond32Bits", [] { Stored(R"({"levels":[4294967296]})"); },
                         "does not read as a level list", 3, "Track3"},
        DamagedOrderCase{"WrongKey", [] { Stored(R"({"level":[1,2]})", 9); }, "holds no level", 9, "Track1"},
        DamagedOrderCase{"EmptyListPastTheFirstPass", [] { Stored(R"({"levels":[]})", 8); }, "holds no level",
                         8, "Track0"},
        DamagedOrderCase{"EmptyObjectPastTheFirstPass", [] { Stored("{}", 12); }, "holds no level", 12,
                         "Track4"},
        DamagedOrderCase{"NegativeEntry", [] { Stored(R"({"levels":[2,-1,3]})", 9); }, "names level -1", 9,
                         "Track1"},
        DamagedOrderCase{"EntryAtTheLevelCount", [] { Stored(R"({"levels":[2,8]})", 9); },
                         "names level 8, but there are 8", 9, "Track1"},
        DamagedOrderCase{"NegativeCounter", [] { Stored(R"({"levels":[0,1,2,3,4,5,6,7]})", -5); },
                         R"("Level" (int -5) is negative; it is read as 0)", 0, "Track0"}),
    [](const ::testing::TestParamInfo<DamagedOrderCase>& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, ALevelLeftOutGivesItsTurnToTheNextOfTheOrder) {
    UseScenes(4);
    engine::Prefs::SetString("LevelList", R"({"levels":[2,1,3,0]})");
    // Position 4 % 4 = 0 holds level 2. As Track2 is left out, the next entry of the order, level
    // 1, is loaded in its place.
    engine::Prefs::SetInt("Level", 4);
    engine::LogCapture log;
    levels.LeaveOut("Track2", "its file is missing");
    // The repeated call checks that a level already left out is not reported again.
    levels.LeaveOut("Track2", "its file is missing");
    EXPECT_EQ(Errors(log, "left out"), 1) << "said once however often it is found";
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre("Track1"));
    EXPECT_EQ(engine::Prefs::GetString("LevelList"), R"({"levels":[2,1,3,0]})") << "the order itself is kept";
}

TEST_F(LevelManagerTest, ALevelWhoseSceneCannotBeBuiltIsLeftOutAndTheNextLoadsInstead) {
    // The builder throws as soon as the scene is loaded, which stands for a level whose data is
    // refused.
    engine::SceneManager::Register("Broken", "Test/Broken.scene", [](engine::Scene&) {
        throw engine::ArgumentError(
            "assets/levels/Broken.json: $.points: expected at least 4 control points");
    });
    UseScenes(3);
    // Has to follow UseScenes, which clears the list. With no counter saved the load starts at
    // position 0, so it meets the broken scene first and then moves on to Track1.
    levels.scenes[0] = SceneReference("Test/Broken.scene");
    engine::LogCapture log;
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre("Track1"));
    EXPECT_EQ(registry->lastLoadedScene, "Test/Track1.scene");
    ASSERT_EQ(counter().seen.size(), 1u) << "one LevelLoaded, for the level that stood in";
    EXPECT_TRUE(levels.IsLeftOut("Broken"));
    // The failure gives two error lines with separate jobs: one states the fault, the other that
    // the level is left out. The second must not repeat the fault, or this count would be 2.
    EXPECT_EQ(Errors(log, "$.points"), 1) << "the fault is said once, by the scene's refusal";
    EXPECT_EQ(Errors(log, "the level 'Broken' is left out"), 1);

    // Later loads at the same counter go straight to the stand-in.
    engine::LogCapture later;
    // The manager remembers the level as left out, so this load does not try to build it again and
    // has nothing to log.
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre("Track1"));
    EXPECT_EQ(Errors(later, ""), 0) << Text(later);
}

TEST_F(LevelManagerTest, WhenNoLevelCanBeBuiltTheRunEndsWithTheReason) {
    UseScenes(2);
    levels.LeaveOut("Track0", "broken");
    levels.LeaveOut("Track1", "broken");
    LoadThroughTheLoader();
    EXPECT_TRUE(LevelScenes().empty());
    EXPECT_TRUE(engine::Application::isQuitting());
    EXPECT_NE(engine::Application::quitError().find("no level of the order can be built"), std::string::npos)
        << engine::Application::quitError();
}

// The name runs from after the last slash to the last dot, so "a/b.c.scene" gives "b.c". A dot in
// a folder does not count as an extension: "a.b/scene" throws, and so does an empty path.
TEST(NameFromPathTest, TakesTheFileNameWithoutItsExtension) {
    EXPECT_EQ(LevelManager::NameFromPath("Levels/Track3.scene"), "Track3");
    EXPECT_EQ(LevelManager::NameFromPath("Track.scene"), "Track");
    EXPECT_EQ(LevelManager::NameFromPath("a/b.c/d.scene"), "d");
    EXPECT_EQ(LevelManager::NameFromPath("a/b.c.scene"), "b.c");
    EXPECT_THROW(LevelManager::NameFromPath("a.b/scene"), engine::ArgumentError);
    EXPECT_THROW(LevelManager::NameFromPath(""), engine::ArgumentError);
}

}  // namespace
