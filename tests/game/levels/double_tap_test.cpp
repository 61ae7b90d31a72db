// A player who taps a button that moves the game on twice in quick succession: the level still comes
// once, and no loader scene is left behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/game_world.h"
#include "engine/core/find_objects.h"
#include "engine/core/scene_manager.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/events/event_runner.h"
#include "game/levels/chapters_controller.h"

namespace {

using ::testing::ElementsAre;

// Counts LevelLoaded events in a running game while a scripted finger presses real buttons. The
// listener is registered after the start-up wait, and each test sets loads back to 0 just before
// its taps, so the count covers only what the two taps caused.
class DoubleTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Boot();
        world.RunSeconds(1.5);
        auto& bus = Vorn::Managers::MainManager::Instance()->EventManager();
        bus.Register(EventTypes::LevelLoaded,
                     Vorn::Managers::Events::EventManager::SimpleCallback::Function(
                         [this](Vorn::Managers::Events::EventArgs*) { ++loads; }),
                     false);
    }

    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            names.push_back(engine::SceneManager::GetSceneAt(i)->name());
        return names;
    }

    // Two taps on the button's centre, `gap` seconds apart, as a finger would make them.
    void DoubleTap(const char* name, double gap) {
        // Several buttons may share a name, so only one that is active and interactable is taken;
        // if more than one qualifies, the last found is used.
        engine::Button* button = nullptr;
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
            if (b->gameObject().name() == name && b->isActiveAndEnabled() && b->IsInteractable()) button = b;
        }
        ASSERT_NE(button, nullptr) << "no pressable " << name;
        // The centre is worked out once, before the first tap. The second tap therefore lands on
        // the same point of the screen, whatever the first has done to the button by then.
        const engine::ScreenRect rect = engine::RectTransform::Of(button->gameObject()).GetScreenRect();
        const engine::Vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
        input.Tap(centre);
        world.RunSeconds(gap);
        input.Tap(centre);
    }

    testing_support::GameWorld world;
    engine::ScriptedInput input;
    int loads = 0;
};

TEST_F(DoubleTapTest, NextTwiceWithinAQuarterSecondLoadsTheNextLevelOnce) {
    // The three gaps put the second tap at different moments after the first, all of them under a
    // quarter of a second.
    for (double gap : {0.05, 0.15, 0.24}) {
        SCOPED_TRACE(gap);
        Vorn::Managers::MainManager::Instance()->GameManager()->StartGame();
        Vorn::Managers::Events::EventRunner::LevelSuccess();
        // Gives the success screen time to make its button pressable; DoubleTap fails if it finds
        // none. Loads during this wait are dropped by the reset that follows.
        world.RunSeconds(3.5);
        loads = 0;
        DoubleTap("NextButton", gap);
        world.RunSeconds(3.0);
        EXPECT_EQ(loads, 1);
        std::vector<std::string> names = LoadedNames();
        // A second load could leave another level or its loader scene behind, so the open scenes
        // are checked as well as the event count.
        EXPECT_EQ(names.size(), 2u) << "the manager scene and one level";
        EXPECT_EQ(std::count(names.begin(), names.end(), "LevelLoaderScene"), 0);
        EXPECT_EQ(names.front(), "ManagerScene");
    }
}

TEST_F(DoubleTapTest, PlayTwiceOnTheMapLoadsTheLevelOnce) {
    engine::Prefs::SetInt("Level", 2);
    // With this load type LevelFinish leads to the map, where the play button is found.
    Vorn::Managers::MainManager::Instance()->loadType = Vorn::Managers::LoadType::MapScene;
    Vorn::Managers::Events::EventRunner::LevelFinish();
    world.RunSeconds(2.0);
    ASSERT_NE(engine::FindObjectOfType<Vorn::LevelSystem::ChaptersController>(), nullptr);
    loads = 0;
    DoubleTap("PlayButton", 0.22);
    world.RunSeconds(3.0);
    EXPECT_EQ(loads, 1);
    // ElementsAre fixes the number and the order of the scenes, so a leftover loader, the map or a
    // second level would fail here.
    EXPECT_THAT(LoadedNames(), ElementsAre("ManagerScene", "Level03"));
}

}  // namespace
