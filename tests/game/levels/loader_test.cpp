/*
 * Checks scene changes end to end: a scene is loaded by name, the application runs a few frames,
 * and the names left in the scene manager are compared in order. The fixture registers the scenes
 * under fixed names and counts how often each plain one is built, so a test can tell a kept scene
 * from a reloaded one. Preferences live in memory, and the scene loader's counter is read from
 * them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/levels/level_loader.h"
#include "game/levels/scene_loader.h"
#include "game/levels/scene_unloader.h"

namespace {

using ::testing::ElementsAre;

// The boot and loader pieces on their own, with stand-in scenes of the right names.
class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() {
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        engine::SceneManager::Register("EmptyScene", "", [](engine::Scene& s) {
            s.CreateGameObject("unloader").AddComponent<Vorn::Managers::Scene::SceneUnloader>();
        });
        for (const char* name : {"ManagerScene", "A", "B", "Level"}) {
            // The lambda copies a pointer to a string literal, which outlives the loop. The path
            // matters too: "Level" is registered as "Test/Level.scene", the form a scene reference
            // uses.
            engine::SceneManager::Register(name, std::string("Test/") + name + ".scene", [this, name](engine::Scene&) {
                ++builds[name];
            });
        }
    }
    ~LoaderTest() override {
        // Shutdown comes first so that components are torn down while the preference store is
        // still installed.
        app.Shutdown();
        engine::Prefs::Uninstall();
    }
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
            names.push_back(engine::SceneManager::GetSceneAt(i)->name());
        }
        return names;
    }

    std::map<std::string, int> builds;
    engine::Application app;
};

TEST_F(LoaderTest, TheBootSceneBringsTheManagerSceneAndLeaves) {
    engine::SceneManager::LoadScene("EmptyScene", engine::LoadSceneMode::Single);
    app.RunFrames(5);
    EXPECT_THAT(LoadedNames(), ElementsAre("ManagerScene"));
    EXPECT_EQ(builds["ManagerScene"], 1);
}

TEST_F(LoaderTest, TheBootSceneClearsOtherScenesAndKeepsAPresentManagerScene) {
    // One scene is loaded before the boot scene and one after it, so both sides have to be
    // cleared.
    engine::SceneManager::LoadScene("A", engine::LoadSceneMode::Single);
    engine::SceneManager::LoadScene("EmptyScene", engine::LoadSceneMode::Additive);
    engine::SceneManager::LoadScene("ManagerScene", engine::LoadSceneMode::Additive);
    engine::SceneManager::LoadScene("B", engine::LoadSceneMode::Additive);
    app.RunFrames(8);
    EXPECT_THAT(LoadedNames(), ElementsAre("ManagerScene"));
    EXPECT_EQ(builds["ManagerScene"], 1) << "not loaded a second time";
}

TEST_F(LoaderTest, TheLoadCallbackRunsEvenWhenTheLoaderSceneIsGoneFirst) {
    engine::SceneManager::Register("Loader", "", [](engine::Scene& s) {
        s.CreateGameObject("loader").AddComponent<Vorn::Managers::Scene::LevelLoader>();
    });
    engine::LogCapture log;
    engine::Ref<engine::Scene> loaderScene = engine::SceneManager::LoadScene("Loader", engine::LoadSceneMode::Additive);
    // The message is there before any frame has run, and the component still accepts a load
    // afterwards.
    EXPECT_TRUE(log.Contains("NullReferenceError: the level loader has no level manager")) << "a loader needs its manager";

    auto* loader = loaderScene->GetRoot(0).GetComponent<Vorn::Managers::Scene::LevelLoader>();
    bool called = false;
    loader->LoadLevel(Vorn::Utility::SceneReference("Test/Level.scene"), engine::LoadSceneMode::Additive,
                      [&] { called = true; });
    // The unload is requested before the next frame, so the callback cannot depend on the loader's
    // scene staying loaded.
    engine::SceneManager::UnloadScene(loaderScene);
    app.RunFrame();
    EXPECT_TRUE(called);
    EXPECT_THAT(LoadedNames(), ElementsAre("Level"));

    bool refused = false;
    engine::Ref<engine::Scene> again = engine::SceneManager::LoadScene("Loader", engine::LoadSceneMode::Additive);
    again->GetRoot(0).GetComponent<Vorn::Managers::Scene::LevelLoader>()->LoadLevel(
        Vorn::Utility::SceneReference("Test/Nowhere.scene"), engine::LoadSceneMode::Additive, [&] { refused = true; });
    // Three frames are more than the single one the successful load above needed.
    app.RunFrames(3);
    EXPECT_FALSE(refused) << "a scene that is not in the build never calls back";
}

TEST_F(LoaderTest, TheSceneLoaderReplacesEverythingWithTheScenePickedByTheCounter) {
    struct Case {
        std::optional<int> level;
        const char* expected;
    };
    // The unset case must come first, because a stored counter stays for the later cases. The
    // others match the remainder by three names: 4 gives index 1, "B"; 2 gives "Level"; 3 wraps to
    // "A".
    for (const Case& c : {Case{std::nullopt, "A"}, Case{4, "B"}, Case{2, "Level"}, Case{3, "A"}}) {
        if (c.level) engine::Prefs::SetInt("Level", *c.level);
        engine::SceneManager::Register("Starter" + std::to_string(c.level.value_or(-1)), "", [](engine::Scene& s) {
            // The names are assigned after the component has been added, so it must read them
            // later than that.
            s.CreateGameObject("starter").AddComponent<Vorn::Utility::SceneLoader>().sceneNames = {"A", "B", "Level"};
        });
        engine::SceneManager::LoadScene("Starter" + std::to_string(c.level.value_or(-1)), engine::LoadSceneMode::Single);
        app.RunFrames(2);
        EXPECT_THAT(LoadedNames(), ElementsAre(c.expected)) << c.level.value_or(-1);
    }
}

}  // namespace
