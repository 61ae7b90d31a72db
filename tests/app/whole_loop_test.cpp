// The game's whole loop, played in-process by the built-in driver: tutorials, levels, chapter map
// visits, rebuilt level orders and chapter changes, with the saved keys checked against the rules of
// the game flow, the level order and the map after every race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "../support/game_world.h"
#include "app/autopilot.h"
#include "app/race_report.h"
#include "engine/core/find_objects.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "game/content/chapter_map.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/levels/chapter.h"
#include "game/levels/level_list.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"

namespace {

using Vorn::Managers::MainManager;
using Vorn::Managers::Events::EventArgs;

// Listens on the bus like any part of the game, and checks the saved state at each step of the loop.
class LoopWatcher {
public:
    void Attach() {
        if (attached_) return;
        auto* registry = engine::FindObjectOfType<MainManager>();
        if (!registry) return;
        using Callback = Vorn::Managers::Events::EventManager::SimpleCallback;
        auto& bus = registry->EventManager();
        bus.Register(EventTypes::LevelSuccess, Callback(this, &LoopWatcher::LevelSuccess), false);
        bus.Register(EventTypes::LevelLoaded, Callback(this, &LoopWatcher::LevelLoaded), false);
        bus.Register(EventTypes::LevelStart, Callback(this, &LoopWatcher::LevelStart), false);
        attached_ = true;
    }

    int races = 0;
    int mapVisits = 0;
    int rebuilds = 0;
    int chapterChanges = 0;
    std::vector<std::string> levels;

private:
    static int Level() { return engine::Prefs::GetInt("Level", 0); }

    void LevelSuccess(EventArgs*) {
        const int place = GameClassesReferences::Instance->PlayerComponentInfos->PlayerDriverInfo->Placement;
        ++races;
        // The game's own handler has run: a podium moves the counter on, any other place keeps it.
        EXPECT_EQ(Level(), counter_ + (place <= 3 ? 1 : 0)) << "race " << races << ", place " << place;
        counter_ = Level();
        const std::string list = engine::Prefs::GetString("LevelList");
        if (list != lastList_ && !lastList_.empty()) ++rebuilds;
        lastList_ = list;
        EXPECT_EQ(MainManager::Instance()->loadType == Vorn::Managers::LoadType::MapScene, counter_ >= 2);
    }

    void LevelLoaded(EventArgs*) {
        const std::string& path = MainManager::Instance()->lastLoadedScene;
        if (path.find("ChapterMap") != std::string::npos) {
            ++mapVisits;
            // The station the map shows follows the counter: the first visit, at 2, is station 0.
            EXPECT_EQ(engine::Prefs::GetInt("ChapterLevel", 0),
                      Vorn::LevelSystem::WrapStation(Level() - 2, game::content::kStationsPerChapter));
            return;
        }
        // The level that the counter picks from the saved order.
        const auto list = Vorn::Managers::Scene::LevelList::FromJson(engine::Prefs::GetString("LevelList"));
        ASSERT_TRUE(list.has_value());
        const int index = list->levels[static_cast<size_t>(Level()) % list->levels.size()] % 8;
        char expected[32];
        std::snprintf(expected, sizeof expected, "Level%02d", index + 1);
        EXPECT_NE(path.find(expected), std::string::npos) << path << " at counter " << Level();
        levels.push_back(expected);
    }

    void LevelStart(EventArgs*) {
        // Every won race since the map first showed was followed by a visit, so the chapter is the
        // number of chapters completed, round the map.
        const int chapter = Level() >= 2 ? ((Level() - 2) / game::content::kStationsPerChapter) % game::content::kMapChapters : 0;
        if (chapter != chapter_) ++chapterChanges;
        chapter_ = chapter;
        EXPECT_EQ(engine::Prefs::GetInt("Chapter", 0), chapter) << "at counter " << Level();
    }

    bool attached_ = false;
    int counter_ = 0;
    int chapter_ = 0;
    std::string lastList_;
};

TEST(WholeLoop, TwentyRacesThroughTutorialsMapVisitsReshufflesAndChapters) {
    testing_support::GameWorld world;
    engine::Random::InitState(9);
    app::Autopilot pilot(app::AutopilotMode::Racing);
    LoopWatcher watcher;
    world.app.AddHook(
        engine::FramePhase::AfterLateUpdate,
        [&] {
            watcher.Attach();
            pilot.Tick();
        },
        "test.pilot");
    world.Boot();
    for (int frame = 0; frame < 60 * 60 * 40 && watcher.races < 20; ++frame) world.app.RunFrame();

    ASSERT_EQ(watcher.races, 20);
    EXPECT_GE(watcher.mapVisits, 17) << "the map comes between races from the second won race on";
    EXPECT_GE(watcher.rebuilds, 1) << "the level order was rebuilt once it was played through";
    EXPECT_GE(watcher.chapterChanges, 2);
    // After the first pass the tutorials never come again, and the order holds every other level.
    auto list = Vorn::Managers::Scene::LevelList::FromJson(engine::Prefs::GetString("LevelList"));
    ASSERT_TRUE(list.has_value());
    std::sort(list->levels.begin(), list->levels.end());
    EXPECT_EQ(list->levels, (std::vector<int32_t>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(std::count(watcher.levels.begin() + 2, watcher.levels.end(), "Level01"), 0);
    EXPECT_EQ(std::count(watcher.levels.begin() + 2, watcher.levels.end(), "Level02"), 0);
}

}  // namespace
