// The race clock and the results table it feeds, on a small level built by hand: a straight 100-unit
// track with its finish line at 80, the player and three opponents driven along it step by step.
#include "game/ui/race_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booted_menu.h"
#include "engine/core/time.h"
#include "engine/spline/spline_computer.h"
#include "game/core/game_classes_references.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/events/event_runner.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/race/win_check.h"
#include "game/ui/menu_manager.h"
#include "game/ui/placement_panel.h"
#include "ui_test_support.h"

namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using Vorn::Managers::Menu::RaceClock;

// Moves its car along the track at a steady speed in units per second of game time, before the
// clock's step sees it.
class SteadyDriver : public engine::Behaviour {
public:
    double unitsPerSecond = 0.0;
    double trackLength = 100.0;
    double travelled = 0.0;
    bool moving = false;

protected:
    void FixedUpdate() override {
        if (!moving) return;
        travelled += unitsPerSecond * engine::Time::fixedDeltaTime();
        engine::SplineSample sample;
        sample.percent = travelled / trackLength;
        GetComponent<DriverInfo>()->UpdateSplineInfos(sample);
    }
};

class RaceClockTest : public ui_test::UiTest {
protected:
    RaceClockTest() {
        engine::GameObject& root = engine::GameObject::Create("Level");
        auto& references = root.CreateChild("GameClassesReferences").AddComponent<GameClassesReferences>();
        auto& track = root.CreateChild("TrackSpline").AddComponent<engine::SplineComputer>();
        track.SetPoints({{engine::Vec3(0, 0, 0)}, {engine::Vec3(0, 0, 100)}});
        references.TrackSpline = &track;
        engine::GameObject& finish = root.CreateChild("FinishLine");
        finish.AddComponent<WinCheck>();
        finish.transform().SetPosition(engine::Vec3(0, 0, 80));
        player = &Car(root, "Player", Characters::Player, 80.0 / 61.5);
        auto& components = player->gameObject().AddComponent<PlayerComponentInfos>();
        components.PlayerDriverInfo = player;
        references.PlayerComponentInfos = &components;
        // 80 units at 2 u/s: 40 s; at 1.6 u/s: 50 s; the slow one is still racing at the player's finish.
        Car(root, "Fast", Characters::Enemy, 2.0);
        Car(root, "Second", Characters::Enemy, 1.6);
        slow = &Car(root, "Slow", Characters::Enemy, 1.0);
        references.MakeInstance();
        clock = &root.CreateChild("RaceClock").AddComponent<RaceClock>();
        clock->Initialize();
    }
    DriverInfo& Car(engine::GameObject& root, const char* name, Characters who, double speed) {
        engine::GameObject& car = root.CreateChild(name);
        auto& driver = car.AddComponent<DriverInfo>();
        driver.Character = who;
        drivers.push_back(&car.AddComponent<SteadyDriver>());
        drivers.back()->unitsPerSecond = speed;
        return driver;
    }
    void Go() {
        for (SteadyDriver* d : drivers) d->moving = true;
        Vorn::Managers::Events::IntArgs counter(0);
        Raise(EventTypes::LevelStart, &counter);
    }

    std::vector<SteadyDriver*> drivers;
    DriverInfo* player = nullptr;
    DriverInfo* slow = nullptr;
    RaceClock* clock = nullptr;
};

TEST_F(RaceClockTest, FinishedCarsKeepTheirOwnTimesAndACarStillRacingIsEstimated) {
    Go();
    RunSeconds(61.5f);
    Raise(EventTypes::LevelSuccess);
    RunSeconds(1.0f);

    const auto mine = clock->PlayerTime();
    EXPECT_TRUE(mine.finished);
    EXPECT_EQ(FormatRaceTime(mine.seconds), "1:01.50") << "a 61.5 s race";
    const std::vector<Vorn::Managers::Menu::RaceTime> others = clock->OpponentTimes();
    ASSERT_EQ(others.size(), 3u);
    EXPECT_TRUE(others[0].finished);
    EXPECT_EQ(FormatRaceTime(others[0].seconds), "0:40.00");
    EXPECT_TRUE(others[1].finished);
    EXPECT_EQ(FormatRaceTime(others[1].seconds), "0:50.00");
    // At 62.5 s the slow car has 17.5 units to go at its 1 u/s average (it has no body to measure).
    EXPECT_FALSE(others[2].finished);
    EXPECT_NEAR(others[2].seconds, 80.0f, 0.05f);

    RunSeconds(20.0f);
    const auto late = clock->OpponentTimes();
    EXPECT_TRUE(late[2].finished) << "it crossed the line since";
    EXPECT_EQ(FormatRaceTime(late[2].seconds), "1:20.00");
    EXPECT_EQ(FormatRaceTime(clock->PlayerTime().seconds), "1:01.50") << "the player's time stays";
}

TEST_F(RaceClockTest, TheTableShowsTheRaceAsTheClockHasItWhenItOpens) {
    auto& panel = MakePanel<PlacementPanel>("PlacementPanel");
    panel.Names = {"Nova", "Rook", "Vega"};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& row = engine::CreateUIChild(panel.gameObject(), "Row" + std::to_string(i));
        auto& rank = row.AddComponent<PlacementRankPanel>();
        rank.Name = &engine::CreateUIChild(row, "Name").AddComponent<engine::Text>();
        rank.Time = &engine::CreateUIChild(row, "Time").AddComponent<engine::Text>();
        panel.PlacementRankPanels.push_back(&rank);
    }
    panel.Initialize();
    Go();
    RunSeconds(61.5f);
    player->Placement = 3;
    Raise(EventTypes::LevelSuccess);
    Raise(EventTypes::PlacementUIOpen);

    std::vector<std::string> times, names;
    for (const auto& row : panel.PlacementRankPanels) {
        times.push_back(row->Time->text());
        names.push_back(row->Name->text());
    }
    // The slow car's estimate: 18.5 units to go at its 1 u/s average, give or take the clock's rounding.
    EXPECT_THAT(times, ElementsAre("0:40.00", "0:50.00", "1:01.50", AnyOf("1:19.99", "1:20.00")));
    EXPECT_EQ(names[2], "3.YOU");
    EXPECT_EQ(panel.PlacementRankPanels[3]->Time->color(), panel.PlacementRankPanels[3]->EstimatedColor);
    EXPECT_EQ(panel.PlacementRankPanels[1]->Time->color(), panel.PlacementRankPanels[1]->FinishedColor);
}

}  // namespace

namespace {

using RealLevelTableTest = ui_test::BootedMenuTest;

// The level as the game builds it: its clock is there and the table reads the cars' real state. The
// player stays at the start while the opponents race off; a finish forced after three seconds leaves
// every opponent still racing, estimated from its speed, in the order of those estimates.
TEST_F(RealLevelTableTest, AnEarlyTableEstimatesEveryOpponentStillRacingInOrder) {
    Vorn::Managers::Events::EventRunner::LevelStart();
    world.RunSeconds(3.0);
    GameClassesReferences::Instance->PlayerComponentInfos->PlayerDriverInfo->SetPlacement(7, "");
    Vorn::Managers::Events::EventRunner::LevelSuccess();
    Registry().EventManager().InvokeEvent(EventTypes::PlacementUIOpen, nullptr);

    auto* panel = Find(Menu().gameObject(), "PlacementPanel").GetComponent<PlacementPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->PlacementRankPanels.size(), 7u);
    std::vector<std::string> times;
    for (const auto& row : panel->PlacementRankPanels) times.push_back(row->Time->text());
    EXPECT_EQ(panel->PlacementRankPanels[6]->Name->text(), "7.YOU");
    EXPECT_EQ(times[6].substr(0, 5), "0:03.") << "the player's own race time";
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(panel->PlacementRankPanels[i]->Time->color(), panel->PlacementRankPanels[i]->EstimatedColor)
            << "row " << i << " is still racing";
        EXPECT_GT(times[i], std::string("0:10.00")) << "row " << i << " cannot finish a level in seconds";
        if (i > 0) {
            EXPECT_LE(times[i - 1], times[i]) << "rows in the order of the places";
        }
    }
}

}  // namespace
