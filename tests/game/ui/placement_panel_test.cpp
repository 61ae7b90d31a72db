// The results table: names and times of every row around the player's, the decorations and the events
// that fill, show and hide it.
#include "game/ui/placement_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/canvas_group.h"
#include "game/core/game_classes_references.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "ui_test_support.h"

namespace {

using ::testing::ElementsAreArray;

// A results table with seven rows, ten one-letter names and one decoration for each outcome. Tests
// that need another size call Rows again, and the three helpers below read back what the rows
// show, from top to bottom.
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
    // Replaces the list the panel fills. Rows from an earlier call remain in the tree as children
    // but drop out of the list, so the helpers no longer read them.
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
    std::vector<std::string> TimesShown() const {
        std::vector<std::string> times;
        for (const auto& row : panel->PlacementRankPanels) times.push_back(row->Time->text());
        return times;
    }
    // An estimated time is known only by its colour, so each row's text is compared with that
    // row's own EstimatedColor.
    std::vector<bool> Estimated() const {
        std::vector<bool> estimated;
        for (const auto& row : panel->PlacementRankPanels) {
            estimated.push_back(row->Time->color() == row->EstimatedColor);
        }
        return estimated;
    }
    std::vector<std::string> NamesShown() const {
        std::vector<std::string> names;
        for (const auto& row : panel->PlacementRankPanels) names.push_back(row->Name->text());
        return names;
    }
    // Seeds the run's random stream so that the table's first draw, its start name, is `start`.
    void StartNamesAt(int start) {
        // Tries seeds 1, 2, 3 and so on until the first draw gives `start`, then seeds again,
        // because the trial has used that draw up. `start` must be a valid index into Names or the
        // search does not end. Call it after Names is set and right before SetPanel, since the
        // size of the list decides the draw.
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

TEST(RaceTimeFormat, TimesReadAsMinutesSecondsAndHundredths) {
    const std::pair<float, const char*> cases[] = {
        {61.5f, "1:01.50"},   {60.67f, "1:00.67"},
        {59.999f, "1:00.00"}, {59.994f, "0:59.99"},
        {7.0f, "0:07.00"},    {0.0f, "0:00.00"},
        {-3.0f, "0:00.00"},   {600.25f, "10:00.25"},
        {1e9f, "99:59.99"},   {std::numeric_limits<float>::quiet_NaN(), "0:00.00"},
    };
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(FormatRaceTime(seconds), shown) << seconds;
}

// The player's row is set by the place, not by the time, and the opponents fill the other rows in
// the order given. For place 3 in five rows, the first two opponents take rows 0 and 1, the
// player's 40.123 shows as 0:40.12 in row 2, and the last two opponents move down to rows 3 and 4.
// Opponents whose flag is false appear in the estimated colour.
TEST_F(PlacementPanelTest, RowsFollowThePlacesWithThePlayersTimeAndTheOpponentsOwn) {
    using T = PlacementPanel::RaceTime;
    // Four opponents and the player fill five rows, so with six rows the last time is empty. Place
    // 9 in a table of three leaves the player without a row, and then no opponent is moved down.
    const std::vector<T> field = {{38.2f, true}, {39.0f, true}, {42.5f, false}, {43.01f, false}};
    struct Case {
        int rows, rank;
        std::vector<std::string> times;
        std::vector<bool> estimated;
        int playerRow;  // -1: the player has no row
    };
    const Case cases[] = {
        {5, 3, {"0:38.20", "0:39.00", "0:40.12", "0:42.50", "0:43.01"}, {false, false, false, true, true}, 2},
        {5, 1, {"0:40.12", "0:38.20", "0:39.00", "0:42.50", "0:43.01"}, {false, false, false, true, true}, 0},
        {6,
         5,
         {"0:38.20", "0:39.00", "0:42.50", "0:43.01", "0:40.12", ""},
         {false, false, true, true, false, false},
         4},
        {3, 9, {"0:38.20", "0:39.00", "0:42.50"}, {false, false, true}, -1},
    };
    for (const Case& c : cases) {
        Rows(c.rows);
        panel->SetPanel(c.rank, {40.123f, true}, field);
        EXPECT_THAT(TimesShown(), ElementsAreArray(c.times)) << c.rows << " rows, place " << c.rank;
        EXPECT_THAT(Estimated(), ElementsAreArray(c.estimated)) << c.rows << " rows, place " << c.rank;
        const std::vector<std::string> names = NamesShown();
        for (int i = 0; i < c.rows; ++i) {
            const bool player = i == c.playerRow;
            // Looks for the player's mark in every row, so a second one or one in the wrong row
            // fails too.
            EXPECT_EQ(names[size_t(i)].find(".YOU") != std::string::npos, player) << names[size_t(i)];
            if (player) {
                EXPECT_EQ(names[size_t(i)], std::to_string(c.rank) + ".YOU");
            }
        }
    }
}

// Row i takes name (start + 1 + i) % 3. With a start of 2, row 0 gets index 0, Nova; row 1 would
// get Rook but is the player's; row 2 gets index 2, Vega; and row 3 wraps round to Nova. The
// player's row uses up a name without showing it.
TEST_F(PlacementPanelTest, TheNamesRunOnFromARandomStartThroughThePlayersRow) {
    panel->Names = {"Nova", "Rook", "Vega"};
    Rows(4);
    StartNamesAt(2);
    panel->SetPanel(2, {40.0f, true}, {{39.0f, true}, {41.0f, true}, {44.0f, false}});
    EXPECT_THAT(NamesShown(), ElementsAreArray({"1.Nova", "2.YOU", "3.Vega", "4.Nova"}));
}

TEST_F(PlacementPanelTest, APodiumPlaceShowsTheWinDecorationAndAnyOtherTheLoseOne) {
    // Places 3 and 4 stand on either side of the podium's edge.
    for (int rank : {1, 3, 4, 7}) {
        panel->SetWinLose(rank);
        EXPECT_EQ(panel->PlayerRank, rank);
        EXPECT_EQ(win->activeSelf(), rank <= 3) << rank;
        EXPECT_EQ(lose->activeSelf(), rank > 3) << rank;
    }
}

TEST_F(PlacementPanelTest, ATableWithoutNamesIsRefused) {
    // Without a name there is no start to draw, so SetPanel must throw even though the player is
    // the only one in the table.
    panel->Names.clear();
    EXPECT_THROW(panel->SetPanel(1, {40.0f, true}, {}), engine::InvalidOperationError);
}

TEST_F(PlacementPanelTest, TheResultOfTheFinishIsShownWhenAskedForAndHiddenAtOnceByTheNextLevel) {
    engine::GameObject& level = engine::GameObject::Create("Level");
    auto& references = level.AddComponent<GameClassesReferences>();
    auto& components = level.AddComponent<PlayerComponentInfos>();
    auto& driver = level.AddComponent<DriverInfo>();
    // The driver is linked to the level's components, and these to the references, before
    // MakeInstance makes the references available to the panel.
    components.PlayerDriverInfo = &driver;
    references.PlayerComponentInfos = &components;
    references.MakeInstance();
    // Never started: no cars, no time yet; the table still opens.
    level.AddComponent<Vorn::Managers::Menu::RaceClock>();
    // Comes before the first Raise, so that the panel is listening when the result arrives.
    panel->Initialize();
    driver.Placement = 2;
    driver.Time = 41;
    // The place and time are taken over at this moment. The driver's later move to place 5 must
    // not show: the table still opens with "2.YOU" in its second row.
    Raise(EventTypes::LevelSuccess);
    EXPECT_EQ(panel->PlayerRank, 2);
    EXPECT_EQ(panel->PlayerTime, 41);

    Raise(EventTypes::LevelFinish);  // the level's sweep leaves the panel's listeners alone
    driver.Placement = 5;
    Raise(EventTypes::PlacementUIOpen);
    EXPECT_EQ(NamesShown()[1], "2.YOU");
    // The table fades in, so it needs time to reach full alpha.
    RunSeconds(0.5f);
    const engine::CanvasGroup& group = *panel->canvasGroup;
    EXPECT_EQ(group.alpha(), 1.0f);
    EXPECT_TRUE(group.blocksRaycasts());

    Raise(EventTypes::LevelLoaded);
    // Read without running a frame, so the table is hidden within the event itself. Unlike a panel
    // that fades out, its object stays active.
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_TRUE(group.blocksRaycasts()) << "its flags stay as they were";

    Raise(EventTypes::PlacementUIOpen);
    // Two frames only, so the next level arrives while the table is still fading in. If that fade
    // lived on, the half second after it would bring the alpha back up.
    app.RunFrames(2);
    Raise(EventTypes::LevelLoaded);
    RunSeconds(0.5f);
    EXPECT_EQ(group.alpha(), 0.0f) << "the fade in was stopped";
}

}  // namespace
