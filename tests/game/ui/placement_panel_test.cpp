// The results table: names and times of every row around the player's, the decorations and the events
// that fill, show and hide it.
#include "game/ui/placement_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/canvas_group.h"
#include "game/core/game_classes_references.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "ui_test_support.h"

namespace {

using ::testing::ElementsAreArray;

class PlacementPanelTest : public ui_test::UiTest {
protected:
    PlacementPanelTest() {
        panel = &MakePanel<PlacementPanel>("PlacementPanel");
        win = &engine::CreateUIChild(panel->gameObject(), "Win");
        lose = &engine::CreateUIChild(panel->gameObject(), "Lose");
        panel->WinObject.push_back(win);
        panel->LoseObject.push_back(lose);
        panel->Names = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
        Rows(7);
    }
    void Rows(int n) {
        panel->PlacementRankPanels.clear();
        for (int i = 0; i < n; ++i) {
            engine::GameObject& row = engine::CreateUIChild(panel->gameObject(), "Row" + std::to_string(i));
            auto& rank = row.AddComponent<PlacementRankPanel>();
            rank.Name = &engine::CreateUIChild(row, "Name").AddComponent<engine::Text>();
            rank.Time = &engine::CreateUIChild(row, "Time").AddComponent<engine::Text>();
            panel->PlacementRankPanels.push_back(&rank);
        }
    }
    // The seconds of each row's time, checking its form "00.<seconds>.<10..98>".
    std::vector<int> Seconds() const {
        std::vector<int> seconds;
        for (const auto& row : panel->PlacementRankPanels) {
            const std::string& time = row->Time->text();
            const size_t last = time.rfind('.');
            const bool formed = time.rfind("00.", 0) == 0 && last != std::string::npos && last > 3 &&
                                time.size() == last + 3 &&
                                std::isdigit(static_cast<unsigned char>(time[last + 1])) &&
                                std::isdigit(static_cast<unsigned char>(time[last + 2]));
            EXPECT_TRUE(formed) << time;
            if (!formed) continue;
            const int hundredths = std::stoi(time.substr(last + 1));
            EXPECT_GE(hundredths, 10) << time;
            EXPECT_LE(hundredths, 98) << time;
            seconds.push_back(std::stoi(time.substr(3, last - 3)));
        }
        return seconds;
    }
    std::vector<std::string> NamesShown() const {
        std::vector<std::string> names;
        for (const auto& row : panel->PlacementRankPanels) names.push_back(row->Name->text());
        return names;
    }
    // Seeds the run's random stream so that the table's first draw, its start name, is `start`.
    void StartNamesAt(int start) {
        for (uint32_t seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, int(panel->Names.size())) == start) {
                engine::Random::InitState(seed);
                return;
            }
        }
    }

    PlacementPanel* panel = nullptr;
    engine::GameObject* win = nullptr;
    engine::GameObject* lose = nullptr;
};

TEST_F(PlacementPanelTest, RowTimesRiseBySecondAboveThePlayerAndByPlaceBelow) {
    struct Case {
        int rows, rank, time;
        std::vector<int> seconds;
        int playerRow;  // -1: the player has no row
    };
    const Case cases[] = {
        {5, 1, 40, {40, 42, 43, 44, 45}, 0},
        {5, 5, 40, {36, 37, 38, 39, 40}, 4},
        {7, 3, 40, {38, 39, 40, 44, 45, 46, 47}, 2},
        {7, 9, 40, {32, 33, 34, 35, 36, 37, 38}, -1},
        {3, 2, 7, {6, 7, 10}, 1},
    };
    for (const Case& c : cases) {
        Rows(c.rows);
        panel->SetPanel(c.rank, c.time);
        EXPECT_THAT(Seconds(), ElementsAreArray(c.seconds)) << c.rows << " rows, place " << c.rank;
        const std::vector<std::string> names = NamesShown();
        for (int i = 0; i < c.rows; ++i) {
            const bool player = i == c.playerRow;
            EXPECT_EQ(names[size_t(i)].find(".YOU") != std::string::npos, player) << names[size_t(i)];
            if (player) {
                EXPECT_EQ(names[size_t(i)], std::to_string(c.rank) + ".YOU");
            }
        }
    }
}

TEST_F(PlacementPanelTest, TheNamesRunOnFromARandomStartThroughThePlayersRow) {
    panel->Names = {"Nova", "Rook", "Vega"};
    Rows(4);
    StartNamesAt(2);
    panel->SetPanel(2, 40);
    EXPECT_THAT(NamesShown(), ElementsAreArray({"1.Nova", "2.YOU", "3.Vega", "4.Nova"}));
}

TEST_F(PlacementPanelTest, APodiumPlaceShowsTheWinDecorationAndAnyOtherTheLoseOne) {
    for (int rank : {1, 3, 4, 7}) {
        panel->SetWinLose(rank);
        EXPECT_EQ(panel->PlayerRank, rank);
        EXPECT_EQ(win->activeSelf(), rank <= 3) << rank;
        EXPECT_EQ(lose->activeSelf(), rank > 3) << rank;
    }
}

TEST_F(PlacementPanelTest, ATableWithoutNamesIsRefused) {
    panel->Names.clear();
    EXPECT_THROW(panel->SetPanel(1, 40), engine::InvalidOperationError);
}

TEST_F(PlacementPanelTest, TheResultOfTheFinishIsShownWhenAskedForAndHiddenAtOnceByTheNextLevel) {
    engine::GameObject& level = engine::GameObject::Create("Level");
    auto& references = level.AddComponent<GameClassesReferences>();
    auto& components = level.AddComponent<PlayerComponentInfos>();
    auto& driver = level.AddComponent<DriverInfo>();
    components.PlayerDriverInfo = &driver;
    references.PlayerComponentInfos = &components;
    references.MakeInstance();
    panel->Initialize();
    driver.Placement = 2;
    driver.Time = 41;
    Raise(EventTypes::LevelSuccess);
    EXPECT_EQ(panel->PlayerRank, 2);
    EXPECT_EQ(panel->PlayerTime, 41);

    Raise(EventTypes::LevelFinish);  // the level's sweep leaves the panel's listeners alone
    driver.Placement = 5;
    Raise(EventTypes::PlacementUIOpen);
    EXPECT_EQ(NamesShown()[1], "2.YOU");
    EXPECT_EQ(Seconds()[1], 41);
    RunSeconds(0.5f);
    const engine::CanvasGroup& group = *panel->canvasGroup;
    EXPECT_EQ(group.alpha(), 1.0f);
    EXPECT_TRUE(group.blocksRaycasts());

    Raise(EventTypes::LevelLoaded);
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_TRUE(group.blocksRaycasts()) << "its flags stay as they were";

    Raise(EventTypes::PlacementUIOpen);
    app.RunFrames(2);
    Raise(EventTypes::LevelLoaded);
    RunSeconds(0.5f);
    EXPECT_EQ(group.alpha(), 0.0f) << "the fade in was stopped";
}

}  // namespace
