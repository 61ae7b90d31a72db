// The chapter map as the game loads it between races: which chapter and station it shows for the saved
// keys, the animated step after a won race, the chapter change, and the map's tools.
#include "game/content/chapter_map.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../../engine/prefs/prefs_test_support.h"
#include "../../support/game_world.h"
#include "engine/camera/camera.h"
#include "engine/core/find_objects.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/spline/path_generator.h"
#include "engine/spline/spline_computer.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_runner.h"
#include "game/levels/chapter.h"
#include "game/levels/chapters_controller.h"
#include "game/levels/main_menu_controller.h"
#include "game/levels/menu_camera.h"
#include "game/ui/game_panel.h"
#include "game/ui/main_menu.h"
#include "game/ui/menu_manager.h"

namespace {

using Vorn::LevelSystem::Chapter;
using Vorn::LevelSystem::ChapterLevel;
using Vorn::LevelSystem::ChaptersController;

// Boots the whole game for each test and reaches the map the way play does, through the saved keys
// and LevelFinish. The tests then compare three things that change at different moments: the saved
// keys, the stations shown and the controls of the game panel.
class ChapterMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Boot();
        // Gives the start-up scenes time to load. If the references are still missing afterwards,
        // the failed assertion in SetUp keeps the test body from running.
        world.RunSeconds(1.5);
        ASSERT_TRUE(GameClassesReferences::Instance);
    }

    // Leaves the level for the map as the game does after a won race, with these keys saved.
    void VisitMap(int level, std::optional<int> chapter, std::optional<int> chapterLevel) {
        // A key passed as nullopt is left alone rather than cleared, so the map reads whatever was
        // stored before, or finds nothing on a first visit.
        engine::Prefs::SetInt("Level", level);
        if (chapter) engine::Prefs::SetInt("Chapter", *chapter);
        if (chapterLevel) engine::Prefs::SetInt("ChapterLevel", *chapterLevel);
        // Set before LevelFinish, because the load that follows uses it to choose between the map
        // and a level.
        Registry().loadType = Vorn::Managers::LoadType::MapScene;
        Vorn::Managers::Events::EventRunner::LevelFinish();
        // The load takes a varying number of frames. Stopping at the first frame that has the
        // controller lets a test look at the map before its step has run; a fixed wait could pass
        // over that moment.
        for (int frame = 0; frame < 120 && !engine::FindObjectOfType<ChaptersController>(); ++frame)
            world.app.RunFrame();
        ASSERT_NE(engine::FindObjectOfType<ChaptersController>(), nullptr) << "the map did not load";
    }

    Vorn::Managers::MainManager& Registry() { return *Vorn::Managers::MainManager::Instance(); }
    ChaptersController& Map() { return *engine::FindObjectOfType<ChaptersController>(); }
    Chapter& ChapterAt(int index) { return Map().chapters[static_cast<size_t>(index)].Checked(); }
    // True only when each group is active, so a single inactive one is enough for the tests that
    // expect the controls to be off.
    bool ControlsOn() {
        for (const auto& group : Registry().MenuManager()->GamePanel()->MapSceneObjects) {
            if (!group->activeSelf()) return false;
        }
        return true;
    }
    // The label, the pointer and clePoint must all be active. A completed station fails this test
    // because its label is switched off.
    static bool IsCurrent(const ChapterLevel& station) {
        return station.levelText->gameObject().activeSelf() && station.pointer->activeSelf() &&
               station.clePoint->activeSelf();
    }
    // Reads x alone, to compare with the single numbers that a station keeps for its pointer
    // sizes.
    static float PointerScale(const ChapterLevel& station) {
        return station.pointer->transform().localScale().x;
    }
    // The step: its start delay, the path's growth and the station's pointer settle.
    void RunStep() { world.RunSeconds(0.3 + 0.8 + 0.6); }

    testing_support::GameWorld world;
};

TEST_F(ChapterMapTest, TheFirstVisitShowsTheFirstStationAndOpensTheControlsAtOnce) {
    // Counter 2 selects station 2 - 2 = 0, which is also where a map without saved keys starts, so
    // there is no step to show and the controls need not wait.
    VisitMap(2, std::nullopt, std::nullopt);
    EXPECT_TRUE(ControlsOn());
    EXPECT_EQ(Map().ChapterIndex(), 0);
    EXPECT_EQ(Map().ChapterLevelIndex(), 0);
    // The default of -1 tells a key that was never written from a saved 0: the visit itself must
    // have stored the station.
    EXPECT_EQ(engine::Prefs::GetInt("ChapterLevel", -1), 0);
    Chapter& first = ChapterAt(0);
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_TRUE(IsCurrent(*first.GetLevel(0)));
    EXPECT_FALSE(first.GetLevel(1)->pointer->activeSelf()) << "later stations are locked";
    EXPECT_EQ(first.progressController->ProgressPath()->clipTo(), 0.0);
    EXPECT_EQ(Map().GetCurrentLevel(), first.GetLevel(0));
}

TEST_F(ChapterMapTest, AWonRaceStepsToTheNextStation) {
    // The saved station is 1 but counter 4 selects 4 - 2 = 2. That difference is what makes the
    // map animate a step.
    VisitMap(4, 0, 1);
    Chapter& chapter = ChapterAt(0);
    EXPECT_FALSE(ControlsOn()) << "the step comes first";
    // One inactive group already makes ControlsOn false, so the first group is also checked by
    // itself.
    EXPECT_FALSE(Registry().MenuManager()->GamePanel()->MapSceneObjects.front()->activeSelf());
    EXPECT_TRUE(IsCurrent(*chapter.GetLevel(1)));
    // The key already holds the station being stepped to, while the screen still shows station 1
    // as the current one.
    EXPECT_EQ(engine::Prefs::GetInt("ChapterLevel", -1), 2);
    auto* menu = engine::FindObjectOfType<Kavrel::Menu::MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->playButton->interactable()) << "the play button waits for the step";

    RunStep();
    EXPECT_TRUE(ControlsOn());
    EXPECT_TRUE(menu->playButton->interactable());
    EXPECT_FALSE(chapter.GetLevel(1)->levelText->gameObject().activeSelf()) << "station 1 is completed";
    EXPECT_NEAR(PointerScale(*chapter.GetLevel(1)), chapter.GetLevel(1)->completedPointerSize, 1e-3f);
    // Progress is the station's index over the number of stations, here 2 / 5 = 0.4, and the path
    // is clipped at the same fraction.
    EXPECT_NEAR(chapter.progressController->Progress(), 2.0f / 5.0f, 1e-5f);
    EXPECT_NEAR(chapter.progressController->ProgressPath()->clipTo(), 0.4, 1e-5);
    EXPECT_TRUE(IsCurrent(*chapter.GetLevel(2)));
    EXPECT_NEAR(PointerScale(*chapter.GetLevel(2)), chapter.GetLevel(2)->currentLevelPointerSize, 1e-3f);
    EXPECT_EQ(chapter.CurrentLevel(), 2);

    // The map camera has followed its anchor to the new current station.
    const engine::Vec3 station = chapter.GetLevel(2)->transform().position();
    const engine::Vec3 anchor =
        Vorn::Managers::MainMenuController::Current().MenuCamera()->cameraTarget->position();
    EXPECT_LT(glm::distance(anchor, station), 0.5f);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // A point behind the camera could also project near the middle of the screen, so the sign of
    // the depth is checked as well as x. The allowed band is 20% of the width to either side of
    // the centre, from 0.3 to 0.7 of it.
    const engine::Vec3 onScreen = camera->WorldToScreenPoint(station);
    EXPECT_GT(onScreen.z, 0.0f);
    EXPECT_NEAR(onScreen.x, engine::Screen::width() * 0.5f, engine::Screen::width() * 0.2f);
}

TEST_F(ChapterMapTest, TheLastStationLeadsToTheNextChapterAndTheLastChapterBackToTheFirst) {
    struct Case {
        int savedChapter;
        int nextChapter;
    };
    // Chapters count from 0, so with three of them the second case goes from chapter 2 back to
    // chapter 0.
    for (const Case c : {Case{0, 1}, Case{game::content::kMapChapters - 1, 0}}) {
        SCOPED_TRACE(c.savedChapter);
        // Counter 7 gives 7 - 2 = 5, which wraps to station 0 in a chapter of five. Coming from
        // station 4, the last one, that means entering the next chapter.
        VisitMap(7, c.savedChapter, 4);
        RunStep();
        EXPECT_TRUE(ControlsOn());
        EXPECT_EQ(engine::Prefs::GetInt("Chapter", -1), c.nextChapter);
        EXPECT_EQ(engine::Prefs::GetInt("ChapterLevel", -1), 0);
        EXPECT_EQ(Map().ChapterIndex(), c.nextChapter);
        Chapter& next = ChapterAt(c.nextChapter);
        EXPECT_TRUE(next.gameObject().activeSelf());
        EXPECT_TRUE(IsCurrent(*next.GetLevel(0)));
        EXPECT_EQ(next.progressController->Progress(), 0.0f);
        // The chapter left behind ends with its path full, at 5 / 5, while the new one starts at
        // 0.
        EXPECT_NEAR(ChapterAt(c.savedChapter).progressController->Progress(), 1.0f, 1e-5f);
        // Back to a level, for the next case.
        Registry().loadType = Vorn::Managers::LoadType::Level;
        Vorn::Managers::Events::EventRunner::LevelRestart();
        world.RunSeconds(1.5);
    }
}

TEST_F(ChapterMapTest, ALostRaceAnimatesNothing) {
    // Counter 4 selects station 2 and station 2 is already saved, as after a race that did not
    // raise the counter.
    VisitMap(4, 0, 2);
    EXPECT_TRUE(ControlsOn());
    // Taken before the time of a step passes and compared exactly afterwards, so even a small
    // movement of the path would fail.
    const float progress = ChapterAt(0).progressController->Progress();
    RunStep();
    EXPECT_EQ(ChapterAt(0).progressController->Progress(), progress);
    EXPECT_EQ(ChapterAt(0).CurrentLevel(), 2);
    EXPECT_EQ(engine::Prefs::GetInt("ChapterLevel", -1), 2);
}

// Each case damages one key only. The value is brought to the nearest valid one, logged as an
// error that quotes the stored value, and the visit must still end with the controls on.
TEST_F(ChapterMapTest, ASavedPlaceOutsideTheMapIsReadAsTheNearestAndTheMapPlaysOn) {
    struct Case {
        int savedChapter;
        int savedStation;
        int chapter;  // as read
        int station;  // as read
        const char* logged;
    };
    const int last = game::content::kMapChapters - 1;
    // The counter 4 selects station 2; a damaged station steps from the nearest one.
    for (const Case c : {Case{99999, 2, last, 2, R"("Chapter" (int 99999) is outside the map's 3 chapters)"},
                         Case{-1, 2, 0, 2, R"("Chapter" (int -1) is outside)"},
                         Case{0, 99, 0, 4, R"("ChapterLevel" (int 99) is outside the map's 5 stations)"},
                         Case{1, -7, 1, 0, R"("ChapterLevel" (int -7) is outside)"}}) {
        SCOPED_TRACE(c.logged);
        // Opened before the visit, since the repair is logged while the map reads its keys.
        engine::LogCapture log;
        VisitMap(4, c.savedChapter, c.savedStation);
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error));
        // Adds one for each line that reports a value outside the map. Exactly one is expected, so
        // the sound key is not reported and the damaged one is not reported again later in the
        // load.
        size_t repairs = 0;
        for (const engine::LogLine& line : log.Lines())
            repairs += line.text.find("is outside the map") != std::string::npos;
        EXPECT_EQ(repairs, 1u);
        EXPECT_EQ(Map().ChapterIndex(), c.chapter);
        RunStep();
        EXPECT_TRUE(ControlsOn()) << "the player can start the next race";
        // The cases end at different places, so only the ranges are checked: what is saved after
        // the step must be a place that the next visit can read without another repair.
        const int chapter = engine::Prefs::GetInt("Chapter", -1);
        const int station = engine::Prefs::GetInt("ChapterLevel", -1);
        EXPECT_GE(chapter, 0);
        EXPECT_LT(chapter, game::content::kMapChapters);
        EXPECT_GE(station, 0);
        EXPECT_LT(station, ChapterAt(chapter).LevelCount());
        // The map has to be left before the next case, because VisitMap stops waiting as soon as
        // it finds a controller and would take the one of this visit.
        Registry().loadType = Vorn::Managers::LoadType::Level;
        Vorn::Managers::Events::EventRunner::LevelRestart();
        world.RunSeconds(1.5);
    }
}

TEST_F(ChapterMapTest, TheChapterAdvanceIsSavedWithTheStationBeforeTheStepIsShown) {
    // Station 4 is the last of chapter 0 and counter 7 selects station 0, so this visit has a
    // chapter change to show.
    VisitMap(7, 0, 4);
    // The game is closed at any moment of the step: what is on disk already holds the next chapter.
    EXPECT_FALSE(ControlsOn());
    EXPECT_EQ(engine::Prefs::GetInt("Chapter", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("ChapterLevel", -1), 0);
    // After 0.6 seconds the start delay of 0.3 is over and the path is still growing, so the keys
    // are read in the middle of the animation.
    world.RunSeconds(0.6);
    EXPECT_EQ(engine::Prefs::GetInt("Chapter", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("ChapterLevel", -1), 0);

    // The next visit, at the same counter, starts in that chapter with nothing to animate.
    Registry().loadType = Vorn::Managers::LoadType::Level;
    Vorn::Managers::Events::EventRunner::LevelRestart();
    world.RunSeconds(1.5);
    // No keys are passed, so this visit starts from what the interrupted step left in the store.
    VisitMap(7, std::nullopt, std::nullopt);
    EXPECT_TRUE(ControlsOn());
    EXPECT_EQ(Map().ChapterIndex(), 1);
    EXPECT_TRUE(IsCurrent(*ChapterAt(1).GetLevel(0)));
}

// What a game killed during the step leaves on disk, read from the store's file by a second connection.
TEST(ChapterMapOnDiskTest, AGameClosedDuringTheChapterStepKeepsTheNextChapter) {
    // Declared before the world, so it is destroyed after it and the directory outlives the store
    // that was opened in it.
    prefs_test::TempDir dir;
    testing_support::GameWorld world(engine::PreferenceStore::Open(dir.path()));
    world.Boot();
    world.RunSeconds(1.5);
    // This test needs a world with its own store on disk, which the fixture does not offer, so the
    // steps of VisitMap are written out here.
    engine::Prefs::SetInt("Level", 7);
    engine::Prefs::SetInt("Chapter", 0);
    engine::Prefs::SetInt("ChapterLevel", 4);
    Vorn::Managers::MainManager::Instance()->loadType = Vorn::Managers::LoadType::MapScene;
    Vorn::Managers::Events::EventRunner::LevelFinish();
    for (int frame = 0; frame < 120 && !engine::FindObjectOfType<ChaptersController>(); ++frame)
        world.app.RunFrame();
    ASSERT_NE(engine::FindObjectOfType<ChaptersController>(), nullptr);
    world.RunSeconds(0.5);  // inside the step

    // Opened while the world still runs, so the values must have reached the file without the help
    // of an orderly shutdown.
    prefs_test::RawDb disk(dir.path() / engine::PreferenceStore::kFileName);
    ASSERT_TRUE(disk.Row("Chapter"));
    EXPECT_EQ(disk.Row("Chapter")->valueText, "1");
    EXPECT_EQ(disk.Row("ChapterLevel")->valueText, "0");
}

TEST_F(ChapterMapTest, StationsWrapAroundTheChapter) {
    VisitMap(2, std::nullopt, std::nullopt);
    Chapter& chapter = ChapterAt(0);
    // Index n is one past the last station and comes back to the first; -1 comes back to the last.
    const int n = chapter.LevelCount();
    EXPECT_EQ(chapter.GetLevel(n - 1), chapter.levels.back().Get());
    EXPECT_EQ(chapter.GetLevel(n), chapter.levels.front().Get());
    EXPECT_EQ(chapter.GetLevel(-1), chapter.levels.back().Get());
    // The counter less 2 is the index to wrap: counter 7 gives 5, which wraps to 0, and counter 6
    // gives 4, still the last station of five.
    EXPECT_EQ(Vorn::LevelSystem::WrapStation(7 - 2, 5), 0);
    EXPECT_EQ(Vorn::LevelSystem::WrapStation(6 - 2, 5), 4);
}

TEST_F(ChapterMapTest, UpdateLevelsNamesTheStationsAndColoursTheBossStretch) {
    VisitMap(2, std::nullopt, std::nullopt);
    Chapter& chapter = ChapterAt(0);
    // A three-station chapter whose middle station is the boss.
    chapter.levels.resize(3);
    // Both flags are set outright, so the result does not depend on which stations the loaded
    // chapter marks as bosses.
    chapter.levels[1]->isBossLevel = true;
    chapter.levels[2]->isBossLevel = false;
    // The names count from 1 while the indices count from 0, and the boss gets its mark on a
    // second line of the label.
    chapter.UpdateLevels(engine::Color(1, 0, 0, 1), engine::AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_EQ(chapter.levels[0]->data.levelName, "Level 1");
    EXPECT_EQ(chapter.levels[1]->data.levelName, "Level 2\nBoss");
    EXPECT_EQ(chapter.levels[2]->data.levelName, "Level 3");
    const auto& keys = chapter.progressController->ProgressPath()->colorKeys();
    // With three stations the fractions of the path are 0, 1/3 and 2/3. The single colour key
    // reaches from the station before the boss, at 0, to the station after it, at 2/3.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_DOUBLE_EQ(keys[0].from, 0.0);
    EXPECT_DOUBLE_EQ(keys[0].to, 2.0 / 3.0);
    EXPECT_EQ(keys[0].centerStart, 0.499f);
    EXPECT_EQ(keys[0].centerEnd, 0.501f);
}

TEST_F(ChapterMapTest, StationLabelsNumberTheLevelsAsEveryOtherPanelDoes) {
    // Counter 2 plays "Level 1" on the first station; each chapter numbers on from the one before, and
    // a second pass through the map goes on counting.
    struct Case {
        int counter;
        int chapter, station;  // where the map stands for it
    };
    // For counter 10 the index over the whole map is 10 - 2 = 8. The five stations of chapter 0
    // leave 3, so it stands at station 3 of chapter 1, and its label reads "Level 9".
    const Case cases[] = {{2, 0, 0}, {4, 0, 2}, {10, 1, 3}};
    for (const Case& c : cases) {
        VisitMap(c.counter, c.chapter, c.station);
        const ChapterLevel& current = *ChapterAt(c.chapter).levels[size_t(c.station)];
        // Cutting at the line break drops the boss mark. A label without a break stays whole,
        // since find then returns npos and substr takes everything.
        EXPECT_EQ(current.levelText->text().substr(0, current.levelText->text().find('\n')),
                  "Level " + std::to_string(c.counter - 1))
            << "counter " << c.counter;
        // Declared outside both loops, so the numbering must run on from one chapter into the
        // next.
        int expected = 1;
        for (int i = 0; i < int(Map().chapters.size()); ++i) {
            for (const auto& station : ChapterAt(i).levels) {
                EXPECT_EQ(station->data.levelName.substr(0, station->data.levelName.find('\n')),
                          "Level " + std::to_string(expected++));
            }
        }
    }
}

}  // namespace
