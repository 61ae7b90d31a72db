#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "engine/prefs/prefs.h"
#include "game/core/main_manager.h"
#include "game/core/vorn_behaviour.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/levels/level_loader.h"
#include "game/levels/level_manager.h"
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
        engine::SceneManager::LoadScene("Rig");
        registry->eventManager = std::make_unique<EventManager>();
        registry->eventManager->Initialize();
        registry->eventManager->Register(EventTypes::LevelLoaded,
                                         EventManager::SimpleCallback(&counter(), &LoadedCounter::OnLoaded), false);
        levels.MapScene = SceneReference("Test/Map.scene");
        levels.templateLevelScene = SceneReference("Test/Shared.scene");
        levels.loopStartIndex = 2;
        levels.isRandomAfterFinish = true;
    }

    struct LoadedCounter : engine::Behaviour {
        std::vector<LevelLoadedArgs> seen;
        void OnLoaded(Vorn::Managers::Events::EventArgs* args) { seen.push_back(*dynamic_cast<LevelLoadedArgs*>(args)); }
    };
    LoadedCounter& counter() {
        if (!counter_) counter_ = &registry->gameObject().AddComponent<LoadedCounter>();
        return *counter_;
    }

    void UseScenes(int count) {
        levels.levelType = LevelTypes::Scene;
        levels.scenes.clear();
        for (int i = 0; i < count; ++i) levels.scenes.emplace_back("Test/Track" + std::to_string(i) + ".scene");
    }
    // What arrives through the level loader scene, as the game manager asks for it.
    void LoadThroughTheLoader() {
        engine::SceneManager::LoadSceneAsync("Loader", engine::LoadSceneMode::Additive);
        world.app.RunFrames(3);
    }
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

struct SelectionCase {
    int counter;
    const char* savedList;  // nullptr: nothing saved
    int sceneCount;
    const char* expectedScene;
    const char* expectedList;
};

class SelectionTest : public LevelManagerTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, TheCounterPicksAPositionOfTheOrder) {
    const SelectionCase& c = GetParam();
    UseScenes(c.sceneCount);
    engine::Prefs::SetInt("Level", c.counter);
    if (c.savedList) engine::Prefs::SetString("LevelList", c.savedList);
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre(c.expectedScene));
    EXPECT_EQ(engine::Prefs::GetString("LevelList"), c.expectedList);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectionTest,
    ::testing::Values(
        SelectionCase{7, R"({"levels":[2,3,4]})", 5, "Track3", R"({"levels":[2,3,4]})"},
        // More levels than the saved order while the player is still in the first pass: built anew.
        SelectionCase{3, R"({"levels":[0,1,2,3,4]})", 8, "Track3", R"({"levels":[0,1,2,3,4,5,6,7]})"},
        // Past the first pass the saved order stays.
        SelectionCase{9, R"({"levels":[0,1,2,3,4]})", 8, "Track4", R"({"levels":[0,1,2,3,4]})"},
        // Entries beyond the level count wrap around.
        SelectionCase{5, R"({"levels":[6]})", 4, "Track2", R"({"levels":[6]})"}));

TEST_F(LevelManagerTest, TheMapComesWhenTheRegistrySaysSoAndGoesAtTheNextLoad) {
    UseScenes(3);
    LoadThroughTheLoader();
    registry->loadType = LoadType::MapScene;
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre("Map"));
    EXPECT_EQ(registry->lastLoadedScene, "Test/Map.scene");
    EXPECT_EQ(counter().seen.back().totalLevelCount, 3) << "the map reports like a level scene";
    registry->loadType = LoadType::Level;
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre("Track0"));
}

TEST_F(LevelManagerTest, TemplateLevelsArePlacedIntoTheSharedSceneAndNeverShowTheMap) {
    levels.levelType = LevelTypes::Template;
    levels.levelTemplates = {engine::Templates::Get("TemplateA"), engine::Templates::Get("TemplateB")};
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

    engine::Ref<engine::GameObject> old(first);
    engine::Prefs::SetInt("Level", 1);
    LoadThroughTheLoader();
    EXPECT_FALSE(old) << "the previous template went with its scene";
    EXPECT_THAT(LevelScenes(), ElementsAre("Shared"));
    EXPECT_EQ(registry->lastLoadedSceneTemplate->name(), "TemplateB");
}

TEST_F(LevelManagerTest, NoLevelsMeansNoLevel) {
    levels.levelType = LevelTypes::None;
    engine::LogCapture log;
    LoadThroughTheLoader();
    EXPECT_THAT(LevelScenes(), ElementsAre("Shared")) << "levels of no type take the template way";
    EXPECT_FALSE(registry->lastLoadedSceneTemplate);
    EXPECT_TRUE(log.Contains("IndexError", engine::LogLevel::Error));
    EXPECT_TRUE(counter().seen.empty());
}

TEST_F(LevelManagerTest, AnUnreadableSavedOrderFailsTheLoad) {
    UseScenes(3);
    engine::Prefs::SetString("LevelList", "{levels}");
    engine::LogCapture log;
    LoadThroughTheLoader();
    EXPECT_TRUE(LevelScenes().empty());
    EXPECT_TRUE(log.Contains("NullReferenceError", engine::LogLevel::Error));
}

TEST(NameFromPathTest, TakesTheFileNameWithoutItsExtension) {
    EXPECT_EQ(LevelManager::NameFromPath("Levels/Track3.scene"), "Track3");
    EXPECT_EQ(LevelManager::NameFromPath("Track.scene"), "Track");
    EXPECT_EQ(LevelManager::NameFromPath("a/b.c/d.scene"), "d");
    EXPECT_EQ(LevelManager::NameFromPath("a/b.c.scene"), "b.c");
    EXPECT_THROW(LevelManager::NameFromPath("a.b/scene"), engine::ArgumentError);
    EXPECT_THROW(LevelManager::NameFromPath(""), engine::ArgumentError);
}

}  // namespace
