// Ranking the drivers by progress, and the text of a place.
#include <gtest/gtest.h>

#include <vector>

#include "../../support/game_world.h"
#include "booted_race.h"
#include "engine/core/scene_manager.h"
#include "game/race/placement_controller.h"

namespace {

using race_test::BootedRaceTest;
using race_test::EventRecorder;

// A scene of opponents standing at given progress values, ranked by a controller of their own.
class RankingTest : public ::testing::Test {
protected:
    // Registers a scene with one root and a child per percent, loads it and collects the children
    // in list order, so drivers[i] stands at percents[i]. The scene callback holds its own copy of
    // the list. The controller is initialised by hand and one frame is run, so the places are
    // already set when Build returns.
    void Build(std::vector<double> percents) {
        engine::SceneManager::Register("RankingScene", "Tests/RankingScene.scene", [percents](engine::Scene& scene) {
            engine::GameObject& root = scene.CreateGameObject("Field");
            for (size_t i = 0; i < percents.size(); ++i) {
                auto& driver = root.CreateChild("Driver" + std::to_string(i)).AddComponent<DriverInfo>();
                engine::SplineSample sample;
                sample.percent = percents[i];
                driver.SplineInfos = sample;
            }
            root.AddComponent<PlacementController>();
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene("RankingScene"));
        engine::GameObject& root = engine::SceneManager::GetActiveScene()->GetRoot(0);
        for (size_t i = 0; i < percents.size(); ++i) {
            drivers.push_back(root.FindChild("Driver" + std::to_string(i))->GetComponent<DriverInfo>());
        }
        root.GetComponent<PlacementController>()->Initialize();
        world.app.RunFrames(1);
    }
    // The result is ordered by driver index, not by rank: {3, 1, 2} means that driver 0 is third
    // and driver 1 leads.
    std::vector<int> Places() const {
        std::vector<int> places;
        for (DriverInfo* driver : drivers) places.push_back(driver->Placement);
        return places;
    }

    testing_support::GameWorld world;
    std::vector<DriverInfo*> drivers;
};

TEST_F(RankingTest, TheFurthestAlongLeads) {
    Build({0.50, 0.52, 0.51});
    EXPECT_EQ(Places(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(drivers[1]->PlacementString, "1st");
}

TEST_F(RankingTest, OfTwoEqualDriversTheLaterInTheListIsAhead) {
    // Drivers 0 and 1 tie at 0.5 and the higher index takes first place; 0.25 comes third.
    Build({0.5, 0.5, 0.25});
    EXPECT_EQ(Places(), (std::vector<int>{2, 1, 3}));
}

TEST_F(RankingTest, LapsCountBeforeThePercent) {
    Build({0.9, 0.1});
    // Build leaves 0.9 ahead of 0.1. One frame after this change the order flips, as one lap more
    // outweighs the lead in percent.
    drivers[1]->Lab = 1;
    world.app.RunFrames(1);
    EXPECT_EQ(Places(), (std::vector<int>{2, 1}));
}

TEST_F(RankingTest, NobodyIsRankedUntilEveryDriverHasASample) {
    Build({0.3, 0.6});
    // Build's own frame has already ranked both drivers, so the places are cleared here; a zero
    // afterwards proves that the next frame wrote none. Driver 1 keeps its sample and still stays
    // unranked.
    drivers[0]->Placement = 0;
    drivers[1]->Placement = 0;
    drivers[0]->SplineInfos.reset();
    world.app.RunFrames(1);
    EXPECT_EQ(Places(), (std::vector<int>{0, 0}));
}

TEST(PlacementString, NumbersTakeTheirSuffix) {
    const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},  {4, "4th"},
                                                 {11, "11th"}, {12, "12th"}, {21, "21th"}, {22, "22th"}};
    for (const auto& [place, text] : cases) EXPECT_EQ(PlacementController::GetPlacementString(place), text);
}

using PlayerPlacementTest = BootedRaceTest;

TEST_F(PlayerPlacementTest, ThePlayerIsAnnouncedOnlyWhenThePlaceChanges) {
    EventRecorder placement(EventTypes::PlayerPlacement);
    const int place = Driver().Placement;
    // With a place of at least 1, the first call below repeats a real place and the second picks a
    // different one: 7 becomes 1, and 1 becomes 2.
    ASSERT_GE(place, 1);
    Driver().SetPlacement(place, Driver().PlacementString);
    EXPECT_EQ(placement.count, 0);
    Driver().SetPlacement(place == 1 ? 2 : 1, "x");
    EXPECT_EQ(placement.count, 1);
}

TEST_F(PlayerPlacementTest, TheCarStartsAtTheBackOfTheGrid) {
    RunFrames(2);
    EXPECT_EQ(Driver().Placement, 7);
    EXPECT_EQ(Driver().PlacementString, "7th");
}

}  // namespace
