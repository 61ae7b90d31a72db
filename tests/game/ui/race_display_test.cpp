// The race display on a small level built by hand: a straight 100-unit track with its finish line at 80.
#include "game/ui/player_race_info_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/find_objects.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/spline/spline_computer.h"
#include "game/content/race_display.h"
#include "game/core/game_classes_references.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/race/win_check.h"
#include "game/ui/fill_panel.h"
#include "ui_test_support.h"

namespace {

using Vorn::Managers::Events::FloatArgs;
using Vorn::Managers::Events::IntArgs;
using Vorn::Managers::Events::StringArgs;

// The constructor fills the references and makes them the instance before the display is built,
// but leaves Initialize to Start. That gap lets a test change the stored level, or take the finish
// line away, before the display first reads the level.
class RaceDisplayTest : public ui_test::UiTest {
protected:
    RaceDisplayTest() {
        engine::GameObject& root = engine::GameObject::Create("Level");
        references = &root.CreateChild("GameClassesReferences").AddComponent<GameClassesReferences>();
        auto& track = root.CreateChild("TrackSpline").AddComponent<engine::SplineComputer>();
        track.SetPoints({{engine::Vec3(0, 0, 0)}, {engine::Vec3(0, 0, 100)}});
        references->TrackSpline = &track;
        engine::GameObject& finish = root.CreateChild("FinishLine");
        finish.AddComponent<WinCheck>();
        finish.transform().SetPosition(engine::Vec3(0, 0, 80));
        engine::GameObject& car = root.CreateChild("Player");
        auto& components = car.AddComponent<PlayerComponentInfos>();
        driver = &car.AddComponent<DriverInfo>();
        driver->Character = Characters::Player;
        components.PlayerDriverInfo = driver;
        references->PlayerComponentInfos = &components;
        references->MakeInstance();
        display = game::content::BuildRaceDisplay(root).GetComponent<PlayerRaceInfoUI>();
    }

    void Start(int32_t levelCounter = 0) {
        // The level counter goes into the preferences first, so that the display initializes
        // against the level the test asks for.
        engine::Prefs::SetInt("Level", levelCounter);
        display->Initialize();
        app.RunFrame();
    }
    // The player's standing at a track percent, as its car's projection would leave it.
    void PlayerAt(double percent) {
        // Just the percent is filled in, since it is the one value these tests vary. The frame
        // that follows gives the display its turn to read the new standing.
        engine::SplineSample sample;
        sample.percent = percent;
        driver->UpdateSplineInfos(sample);
        app.RunFrame();
    }
    const std::string& Progress() const { return display->progressText->text(); }

    GameClassesReferences* references = nullptr;
    DriverInfo* driver = nullptr;
    PlayerRaceInfoUI* display = nullptr;
};

TEST_F(RaceDisplayTest, TheLevelLabelReadsTutorialUntilTheSecondLevel) {
    // Counters 0 and 1 share the tutorial label, and from 2 on the number shown is the counter
    // less one, so 10 reads "Level 9". Each pass initializes the same display again, so a label
    // left from the pass before would fail.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "TUTORIAL"}, {1, "TUTORIAL"}, {2, "Level 1"}, {10, "Level 9"}};
    for (const auto& [counter, label] : cases) {
        Start(counter);
        EXPECT_EQ(display->levelText->text(), label) << counter;
    }
}

TEST_F(RaceDisplayTest, ProgressCountsToTheFinishLineFromTheRaceStartAndStaysWithinItsRange) {
    Start();
    // The line stands at 80 of 100 units, which is 0.80 of the track, and 0.80 - 0.01 = 0.79.
    EXPECT_NEAR(display->finishObjectPercent, 0.79f, 1e-3f) << "a hundredth of the track before the line";
    // 0.4 is already about half of 0.79, so a display that counted before LevelStart would read
    // about 51% here.
    PlayerAt(0.4);
    EXPECT_EQ(Progress(), "0%") << "no progress before the race starts";

    Raise(EventTypes::LevelStart);
    // A finish at half the track, so that the halves below are exact.
    display->finishObjectPercent = 0.5f;
    // The text is the percent divided by 0.5, rounded to the nearest whole: 0.0624 gives 12.48 and
    // reads 12%, while 0.0625 gives 12.5 and goes up to 13%. 0.95 would give 190% and is held at
    // 100%. The last case returns to 0 to show that the reading can fall again.
    const std::pair<double, const char*> cases[] = {{0.0, "0%"},   {0.0624, "12%"}, {0.0625, "13%"},
                                                    {0.25, "50%"}, {0.5, "100%"},   {0.95, "100%"},
                                                    {0.0, "0%"}};
    for (const auto& [percent, text] : cases) {
        PlayerAt(percent);
        EXPECT_EQ(Progress(), text) << percent;
        // The stored percent stays the raw track percent: at 0.95 it is 0.95, although the text
        // stops at 100%.
        EXPECT_FLOAT_EQ(display->playerPercent, float(percent));
    }
}

TEST_F(RaceDisplayTest, TheSpeedShownEasesTowardThreeTimesTheCarsSpeed) {
    Start();
    FloatArgs speed(10.0f);
    std::vector<int> shown;
    // Each event closes 3/60 of the gap to 30, so the value goes 0, 1.5, 2.925 and so on. After
    // 200 events the gap is 30 x 0.95^200, about 0.001, which is why the truncated text still
    // reads 29.
    for (int i = 0; i < 200; ++i) {
        Raise(EventTypes::PlayerSpeed, &speed);
        shown.push_back(std::stoi(display->speedText->text()));
        app.RunFrame();
    }
    EXPECT_EQ(shown.front(), 1) << "from 0: 30 x 3/60 = 1.5, truncated";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 29) << "closing in on 30 without reaching it";
    EXPECT_NEAR(display->speedValue, 30.0f, 0.01f);

    Raise(EventTypes::LevelLoaded);
    EXPECT_EQ(display->speedValue, 0.0f);
    EXPECT_EQ(display->speedText->text(), "0");
    EXPECT_EQ(display->placementText->text(), "7th");
}

TEST_F(RaceDisplayTest, PlaceAndNosFollowTheirEventsAndOtherRecordsAreIgnored) {
    Start();
    StringArgs place("3rd");
    Raise(EventTypes::PlayerPlacement, &place);
    EXPECT_EQ(display->placementText->text(), "3rd");
    FloatArgs nos(0.25f);
    Raise(EventTypes::PlayerNosValue, &nos);
    EXPECT_FLOAT_EQ(display->nosProgress->fillImage->fillAmount(), 0.25f);
    // Taken as a fill amount, this 1 would show a full gauge, so the unchanged 0.25 proves that
    // the record's kind is checked. The null record must be passed over in the same way.
    IntArgs wrong(1);
    Raise(EventTypes::PlayerNosValue, &wrong);
    Raise(EventTypes::PlayerNosValue, nullptr);
    EXPECT_FLOAT_EQ(display->nosProgress->fillImage->fillAmount(), 0.25f);
}

TEST_F(RaceDisplayTest, TheDisplayFadesOutAtTheFinishAndItsListenersGoWithTheLevel) {
    Start();
    Raise(EventTypes::LevelStart);
    FloatArgs speed(10.0f);
    Raise(EventTypes::PlayerSpeed, &speed);
    // One event leaves 1.5 here. A value other than 0 matters below, where LevelLoaded would reset
    // it if its listener were still there.
    const float shown = display->speedValue;
    Raise(EventTypes::LevelSuccess);
    RunSeconds(1.0f);
    EXPECT_FALSE(display->gameObject().activeSelf());

    // After LevelFinish the three events must change nothing. The kept speed shows that neither
    // the speed nor the reset listener ran, and "7th" shows that the placement "1st" was not
    // taken.
    Raise(EventTypes::LevelFinish);
    StringArgs place("1st");
    Raise(EventTypes::PlayerSpeed, &speed);
    Raise(EventTypes::PlayerPlacement, &place);
    Raise(EventTypes::LevelLoaded);
    EXPECT_EQ(display->speedValue, shown);
    EXPECT_EQ(display->placementText->text(), "7th");
}

TEST_F(RaceDisplayTest, ALevelWithoutAFinishLineCannotStartTheDisplay) {
    // Destroyed at once, because no frame runs between this line and Initialize.
    engine::Object::DestroyImmediate(engine::FindObjectOfType<WinCheck>());
    EXPECT_THROW(display->Initialize(), engine::NullReferenceError);
}

}  // namespace
