// The NOS tutorial of the level that has one, booted as the game boots it: its slow motion ends by itself,
// at the double tap, or with the level, and never against a pause of the settings panel.
#include <gtest/gtest.h>

#include <string>

#include "../../support/game_world.h"
#include "booted_race.h"
#include "engine/core/find_objects.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_runner.h"
#include "game/race/nos_tutorial_controller.h"
#include "game/race/player_component_infos.h"
#include "game/race/tutorial_controller.h"
#include "game/ui/menu_manager.h"
#include "game/ui/settings_panel.h"
#include "game/utility/time_manager.h"

namespace {

using engine::Time;
using race_test::EventRecorder;
using Vorn::Managers::Events::EventRunner;

// Boots the game into the level with the tutorial point and looks up that point and the hint
// controller. The tests drive the car into the point, then let real time pass or raise events, and
// check the time scale, the hint and the count of time scale changes.
class NosTutorialTest : public ::testing::Test {
protected:
    // The level preference has to be set before Boot, which picks the level to load; it counts
    // from 0, so 1 stands for Level02. A failed ASSERT here keeps the test body from running with
    // null pointers.
    void SetUp() override {
        // The second level of the first run holds the tutorial point.
        engine::Prefs::SetInt("Level", 1);
        world.Boot();
        world.RunSeconds(1.5);
        ASSERT_NE(Registry().LastLoadedScene().find("Level02"), std::string::npos);
        point = engine::FindObjectOfType<NosTutorialController>();
        hints = engine::FindObjectOfType<TutorialController>();
        ASSERT_NE(point, nullptr);
        ASSERT_NE(hints, nullptr);
    }

    static Vorn::Managers::MainManager& Registry() { return *Vorn::Managers::MainManager::Instance(); }
    static void Raise(EventTypes type) { Registry().EventManager().InvokeEvent(type, nullptr); }
    // Reads the hint object itself rather than the events, so a test can tell an event that was
    // raised from a hint that really changed.
    bool HintShown() const { return hints->NosTutorial->activeSelf(); }
    // The player's car driven into the point's trigger volume by the physics world.
    void ReachThePoint() {
        engine::Rigidbody& body =
            GameClassesReferences::Instance->PlayerComponentInfos->PlayerRigidbody.Checked();
        // The car is put one unit above the point's origin, and the next frames give physics the
        // steps it needs to report the trigger contact.
        body.SetPosition(point->transform().position() + engine::Vec3(0.0f, 1.0f, 0.0f));
        world.app.RunFrames(3);
        ASSERT_TRUE(point->contacted());
        // Waits out the ease into slow motion with 0.2 s to spare, so tests begin at the steady
        // slow scale. Later waits have to count this time as already spent.
        world.RunSeconds(NosTutorialController::kSlowDownSeconds + 0.2);
        ExpectScale(NosTutorialController::kSlowScale);
    }
    // The physics step has to shrink along with the time scale, so both are checked together;
    // under a pause, scale 0 expects a step of 0.
    static void ExpectScale(float scale) {
        EXPECT_NEAR(Time::timeScale(), scale, 1e-4f);
        EXPECT_NEAR(Time::fixedDeltaTime(), TimeManager::fixedDeltaTime * scale, 1e-6f);
    }

    testing_support::GameWorld world;
    NosTutorialController* point = nullptr;
    TutorialController* hints = nullptr;
};

TEST_F(NosTutorialTest, WithoutADoubleTapTheSlowMotionLetsGoAndTheHintWaitsForTheTap) {
    EventRecorder opened(EventTypes::NosTutorialOpen);
    EventRecorder closed(EventTypes::NosTutorialClose);
    ReachThePoint();
    EXPECT_EQ(opened.count, 1);
    EXPECT_TRUE(HintShown());

    // Counted in real seconds from the player's arrival.
    world.RunSeconds(NosTutorialController::kLetGoSeconds - NosTutorialController::kSlowDownSeconds - 0.5);
    // ReachThePoint has used kSlowDownSeconds + 0.2, so the wait above ends about 0.3 s before the
    // let-go is due, and the game must still be slow.
    ExpectScale(NosTutorialController::kSlowScale);
    // Carries the clock past the let-go and through the whole ease back, ending about 0.3 s after
    // full speed is due.
    world.RunSeconds(0.5 + NosTutorialController::kSpeedUpSeconds + 0.1);
    ExpectScale(1.0f);
    EXPECT_FALSE(point->slowing());
    EXPECT_TRUE(HintShown()) << "the double tap is still to be found";
    // Letting go restores the speed without completing the tutorial, so the close event must wait
    // for the tap.
    EXPECT_EQ(closed.count, 0);

    // The counter shows up a change that a look at the scale alone would miss, such as setting 1
    // again or starting another ease.
    const uint64_t changes = TimeManager::Changes();
    Raise(EventTypes::PlayerDoubleTap);
    EXPECT_TRUE(point->isCompleted());
    EXPECT_EQ(closed.count, 1);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(TimeManager::Changes(), changes) << "already at full speed";
}

TEST_F(NosTutorialTest, ADoubleTapEndsTheSlowMotionAndNothingLetsGoLater) {
    ReachThePoint();
    Raise(EventTypes::PlayerDoubleTap);
    world.RunSeconds(NosTutorialController::kSpeedUpSeconds + 0.1);
    ExpectScale(1.0f);
    const uint64_t changes = TimeManager::Changes();
    // A full let-go period after the tap covers the moment when the let-go would have come due, so
    // an unchanged counter shows that the tap called it off.
    world.RunSeconds(NosTutorialController::kLetGoSeconds);
    EXPECT_EQ(TimeManager::Changes(), changes);
}

TEST_F(NosTutorialTest, ThePauseOfTheSettingsPanelHoldsThroughTheLetGoAndADoubleTap) {
    ReachThePoint();
    SettingsPanel& settings = *Registry().MenuManager()->settingsPanel;
    settings.Open();
    // The let-go counts real seconds, so it comes due even though game time stands still, and must
    // leave the pause alone.
    world.RunSeconds(NosTutorialController::kLetGoSeconds + 1.0);
    ExpectScale(0.0f);
    // The tap completes the tutorial and hides the hint during the pause, but its return to full
    // speed must not start the game behind the open panel.
    Raise(EventTypes::PlayerDoubleTap);
    EXPECT_TRUE(point->isCompleted());
    EXPECT_FALSE(HintShown());
    world.RunSeconds(1.0);
    ExpectScale(0.0f);

    settings.Exit();
    world.RunSeconds(0.5);
    // Closing the panel must lead to full speed and not back to the slow scale in force when it
    // opened.
    ExpectScale(1.0f);
}

// Each way a level ends, with the player still in the slow motion.
class NosTutorialLevelEndTest : public NosTutorialTest, public ::testing::WithParamInterface<EventTypes> {};

TEST_P(NosTutorialLevelEndTest, TheEndOfTheLevelBringsFullSpeedAtOnceAndForTheNextLevel) {
    ReachThePoint();
    const EventTypes end = GetParam();
    // Goes through the EventRunner functions rather than raising the bare event; the default case
    // is LevelRestart, the last of the four parameters.
    switch (end) {
        case EventTypes::LevelSuccess: EventRunner::LevelSuccess(); break;
        case EventTypes::LevelFail: EventRunner::LevelFail(); break;
        case EventTypes::LevelFinish: EventRunner::LevelFinish(); break;
        default: EventRunner::LevelRestart(); break;
    }
    // No frame has run since the level ended, so full speed must be set within the call itself and
    // not by an ease.
    ExpectScale(1.0f);
    const uint64_t changes = TimeManager::Changes();
    // Success and failure leave the level standing, while finish and restart load a level, so the
    // checks below differ between the two pairs.
    const bool raceOver = end == EventTypes::LevelSuccess || end == EventTypes::LevelFail;
    if (raceOver) {
        EXPECT_FALSE(HintShown()) << "no hint after the race";
    }

    // The tutorial's own let-go finds the time scale no longer its own.
    world.RunSeconds(NosTutorialController::kLetGoSeconds);
    ExpectScale(1.0f);
    if (raceOver) {
        // Compared only where no level is loaded in between.
        EXPECT_EQ(TimeManager::Changes(), changes);
    } else {
        ASSERT_TRUE(GameClassesReferences::Instance) << "the next level has loaded";
        // The same level again, with a point of its own that nobody has reached.
        const NosTutorialController* next = engine::FindObjectOfType<NosTutorialController>();
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(next->contacted());
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, NosTutorialLevelEndTest,
                         ::testing::Values(EventTypes::LevelSuccess, EventTypes::LevelFail,
                                           EventTypes::LevelFinish, EventTypes::LevelRestart),
                         [](const ::testing::TestParamInfo<EventTypes>& info) {
                             // Names each case after its event instead of its index, so a failure
                             // shows which way of ending broke.
                             return EventTypeName(info.param);
                         });

}  // namespace
