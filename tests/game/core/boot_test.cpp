// The game's spine as the executable runs it: boot, the first level, and the cycle between levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/find_objects.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_classes_references.h"
#include "game/race/ai_difficulty_settings.h"
#include "game/race/ai_move_controller.h"
#include "game/race/driver_info.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/events/event_runner.h"
#include "game/race/ai_difficulty_settings.h"
#include "support/game_world.h"

namespace {

using ::testing::ElementsAre;
using Vorn::Managers::LoadType;
using Vorn::Managers::MainManager;
using Vorn::Managers::Events::EventRunner;

// The frame is kept with the type so that tests can check both the order of events and the time
// between them.
struct Raised {
    int frame;
    EventTypes type;
};

// The observer is in place before a test calls Boot, so events raised while booting are recorded
// too. It holds a pointer to the fixture, so the destructor clears it first. The members are
// destroyed after that, and the world can no longer report into a fixture that is going away.
class BootTest : public ::testing::Test {
protected:
    BootTest() {
        Vorn::Managers::Events::EventManager::SetRaiseObserver(
            [this](EventTypes type, const Vorn::Managers::Events::EventArgs*) {
                raised.push_back({engine::Time::frameCount(), type});
            });
    }
    ~BootTest() override { Vorn::Managers::Events::EventManager::SetRaiseObserver({}); }

    // The names come in the scene manager's own order, so the ElementsAre checks also fix which
    // scene stands before which.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
            names.push_back(engine::SceneManager::GetSceneAt(i)->name());
        }
        return names;
    }
    // Keeps the order of raising and any repeats, and leaves out the types not asked for.
    std::vector<EventTypes> RaisedTypes(std::initializer_list<EventTypes> only) {
        std::vector<EventTypes> out;
        for (const Raised& r : raised) {
            if (std::find(only.begin(), only.end(), r.type) != only.end()) out.push_back(r.type);
        }
        return out;
    }
    // The count goes down only when the type matches, because the left side of the condition is
    // tested first. With occurrence 1 the first match lowers it to 0 and the second one is
    // returned. The answer is -1 when there were too few.
    int FrameOf(EventTypes type, int occurrence = 0) {
        for (const Raised& r : raised) {
            if (r.type == type && occurrence-- == 0) return r.frame;
        }
        return -1;
    }
    // The place must be set before LevelSuccess, which decides by it whether the counter moves.
    // The restart flag only chooses which event leaves the level. The wait then covers the next
    // load, whose finish comes a second after it begins.
    void FinishRace(int place, bool restart = false) {
        GameClassesReferences::Instance->PlayerComponentInfos->PlayerDriverInfo->SetPlacement(place, "");
        EventRunner::LevelSuccess();
        if (restart) {
            EventRunner::LevelRestart();
        } else {
            EventRunner::LevelFinish();
        }
        world.RunSeconds(1.5);
    }

    std::vector<Raised> raised;
    engine::LogCapture log;
    testing_support::GameWorld world;
};

TEST_F(BootTest, BootsFromTheEmptySceneIntoTheFirstLevel) {
    world.Boot();
    // At 60 frames a second this is about 15 frames: enough for the level to arrive, but too early
    // for the loader scene to have left.
    world.RunSeconds(0.25);
    EXPECT_THAT(LoadedNames(), ElementsAre("ManagerScene", "LevelLoaderScene", "Level01"))
        << "the boot scene is gone and the manager scene stays beside the level";
    EXPECT_EQ(engine::Prefs::GetString("LevelList"), R"({"levels":[0,1,2,3,4,5,6,7]})");
    EXPECT_TRUE(log.Contains("Create level List"));
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::Application::vSyncCount(), 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Level01") << "the level supplies its lighting";

    ASSERT_TRUE(GameClassesReferences::Instance);
    EXPECT_EQ(GameClassesReferences::Instance->gameObject().scene()->name(), "Level01");
    EXPECT_TRUE(GameClassesReferences::Instance->LevelInfo);
    EXPECT_TRUE(GameClassesReferences::Instance->TrackSpline);
    // The level's difficulty starts from its first record: every opponent has taken one since.
    const AIDifficultySettings& difficulty = *GameClassesReferences::Instance->LevelInfo->AIDifficultySettings;
    // The counter stands one below the number of opponents: with five of them it would be 4.
    EXPECT_EQ(difficulty.counters, static_cast<int32_t>(engine::FindObjectsOfType<AIMoveController>().size()) - 1);
    EXPECT_EQ(difficulty.activeStages, 0) << "the balancing holds its first stage";

    world.RunSeconds(1.0);
    EXPECT_THAT(LoadedNames(), ElementsAre("ManagerScene", "Level01")) << "the loader scene took itself away";
    EXPECT_THAT(RaisedTypes({EventTypes::LevelLoaded, EventTypes::StartTutorialOpen, EventTypes::LoadSceneFinish}),
                ElementsAre(EventTypes::LevelLoaded, EventTypes::StartTutorialOpen, EventTypes::LoadSceneFinish));
    // The message is built only when the check fails, and then the log holds at least one line, so
    // back() has something to return.
    EXPECT_FALSE(log.Contains("error", engine::LogLevel::Error)) << log.Lines().back().text;
}

TEST_F(BootTest, LoadSceneFinishComesOneSecondAfterTheLevelLoadBegan) {
    world.Boot();
    world.RunSeconds(1.5);
    // FrameOf gives -1 for an event that was not raised, so the assertion below stops the test
    // before the subtraction. If the level arrived in frame 10, the load began in frame 9 and the
    // finish is due in frame 69.
    int loaded = FrameOf(EventTypes::LevelLoaded);
    int finished = FrameOf(EventTypes::LoadSceneFinish);
    ASSERT_GT(loaded, 0);
    // The load begins the frame before the level arrives; one second is 60 frames.
    EXPECT_EQ(finished - (loaded - 1), 60);
}

// The saved counter goes from 0 to 1 with second place, stays at 1 with fourth and reaches 2 with
// first.
TEST_F(BootTest, APodiumFinishAdvancesToTheNextLevelAndAnyOtherPlaceRepeatsIt) {
    world.Boot();
    world.RunSeconds(1.5);
    FinishRace(2);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
    EXPECT_THAT(LoadedNames(), ElementsAre("ManagerScene", "Level02"));

    // This reference has to be taken before the next finish. The scene's name is the same
    // afterwards, so only the old reference turning empty shows that the level was really loaded
    // again.
    engine::Ref<engine::Scene> before = engine::SceneManager::GetSceneByName("Level02");
    FinishRace(4);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
    EXPECT_THAT(LoadedNames(), ElementsAre("ManagerScene", "Level02")) << "the same level comes again";
    EXPECT_FALSE(before) << "as a fresh instance";
    EXPECT_EQ(GameClassesReferences::Instance->gameObject().scene()->name(), "Level02");

    // This race leaves through LevelRestart, yet the win still counts and the map is still what
    // loads.
    FinishRace(1, true);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 2);
    EXPECT_EQ(MainManager::Instance()->loadType, LoadType::MapScene);
    EXPECT_THAT(LoadedNames(), ElementsAre("ManagerScene", "ChapterMapScene")) << "from counter 2 the map comes";
}

TEST_F(BootTest, ALaterStartContinuesFromTheStoredProgress) {
    // Both values must be stored before Boot, which reads them. Counter 1 picks the second entry
    // of the list, which is 1 and stands for Level02.
    engine::Prefs::SetInt("Level", 1);
    engine::Prefs::SetString("LevelList", R"({"levels":[0,1,2,3,4,5,6,7]})");
    world.Boot();
    world.RunSeconds(0.25);
    EXPECT_THAT(LoadedNames(), ElementsAre("ManagerScene", "LevelLoaderScene", "Level02"));
    // The message appears when a first start writes the list, so its absence shows that the stored
    // one was used.
    EXPECT_FALSE(log.Contains("Create level List"));
}

}  // namespace
