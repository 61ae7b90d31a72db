/*
 * Drives the whole menu rig with events and button handlers, then reads texts, active states and
 * the events raised in answer. One path is followed from end to end: a result button raises
 * LoadSceneStart, the loading bar fills, and its end raises LevelFinish or LevelRestart. Nothing
 * counts correctly unless `raised` is emptied after the menu has settled, which the PanelsTest
 * constructor does. LooneyToonsTest stands apart, without a menu, and checks a closing shape that
 * raises the same two ending events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/events/event_runner.h"
#include "game/ui/looney_toons_script.h"
#include "menu_rig.h"

namespace {

using ::testing::ElementsAre;
using ui_test::MenuTest;
using Vorn::Managers::LoadType;
using Vorn::Managers::Events::BoolArgs;

class PanelsTest : public MenuTest {
protected:
    PanelsTest() {
        // The menu starts and gets half a second to settle. What it raised meanwhile is then
        // dropped, so counts and raised[0] speak of the test's own actions.
        menu->Initialize();
        RunSeconds(0.5f);
        raised.clear();
    }
    // The args are the same for each row of the level text table, so the differing texts there can
    // come only from the saved counter.
    void LevelLoaded() {
        Vorn::Managers::Events::LevelLoadedArgs args(0, 5, false, false, true);
        Raise(EventTypes::LevelLoaded, &args);
    }
};

// One saved counter with the text expected on each panel. The next-level text shows the counter
// itself from 1 on, the others show one less from 2 on: a counter of 10 gives "10" and "Level 9".
// At 1 the others would be at level 0, which reads TUTORIAL.
struct LevelTextCase {
    int counter;
    const char* game;
    const char* next;
    const char* win;
    const char* fail;
};

TEST_F(PanelsTest, EveryPanelShowsTheLevelNumberFromTheSavedCounter) {
    const LevelTextCase cases[] = {
        {0, "TUTORIAL", "TUTORIAL", "TUTORIAL", "TUTORIAL"},
        {1, "TUTORIAL", "1", "TUTORIAL", "TUTORIAL"},
        {2, "Level 1", "2", "Level 1", "Level 1"},
        {10, "Level 9", "10", "Level 9", "Level 9"},
        {41, "Level 40", "41", "Level 40", "Level 40"},
    };
    for (const LevelTextCase& c : cases) {
        // The counter must be saved before the event and the two Appear calls, because the panels
        // take their texts from it then.
        engine::Prefs::SetInt("Level", c.counter);
        LevelLoaded();
        win->Appear(nullptr);
        fail->Appear(nullptr);
        EXPECT_EQ(game->levelText->text(), c.game);
        EXPECT_EQ(game->nextLevelText->text(), c.next);
        EXPECT_EQ(win->levelText->text(), c.win);
        EXPECT_EQ(fail->levelText->text(), c.fail);
    }
}

TEST_F(PanelsTest, TheGamePanelGoesWithoutItsOptionalTexts) {
    game->levelText = nullptr;
    game->nextLevelText = nullptr;
    // Switched off first, so finding it on again proves that the handler did its work in spite of
    // the two null texts.
    game->settingsButton->SetActive(false);
    LevelLoaded();
    EXPECT_TRUE(game->settingsButton->activeSelf());
}

TEST_F(PanelsTest, TheObjectGroupsFollowTheLoadType) {
    // Switched on first, so that finding it off shows the panel turned it off and did not merely
    // leave it alone.
    mapObject->SetActive(true);
    LevelLoaded();
    EXPECT_TRUE(levelObject->activeSelf());
    EXPECT_FALSE(mapObject->activeSelf());

    Registry().loadType = LoadType::MapScene;
    LevelLoaded();
    EXPECT_FALSE(levelObject->activeSelf());
    EXPECT_FALSE(mapObject->activeSelf()) << "the map group waits for the chapter map";
    game->OpenMapObjects();
    EXPECT_TRUE(mapObject->activeSelf());
    EXPECT_FALSE(levelObject->activeSelf());
}

// The win button must end in LevelFinish and the fail button in LevelRestart. The flag sent with
// LoadSceneStart carries that choice through the loading bar.
TEST_F(PanelsTest, TheResultButtonsStartTheLoadThatTheLoadingBarEnds) {
    struct Case {
        bool won;
        EventTypes ending;
    };
    for (Case c : {Case{true, EventTypes::LevelFinish}, Case{false, EventTypes::LevelRestart}}) {
        // WinPanel and FailPanel are different types, so both branches are cast to their common
        // base to give the conditional one type.
        Vorn::Managers::Menu::PanelManager& panel = c.won ? static_cast<Vorn::Managers::Menu::PanelManager&>(*win)
                                                          : static_cast<Vorn::Managers::Menu::PanelManager&>(*fail);
        panel.Appear(nullptr);
        RunSeconds(0.5f);
        raised.clear();
        if (c.won) {
            win->HandleNextLevel();
        } else {
            fail->HandleRestartButton();
        }
        // An ASSERT, because raised[0] on the next line must not be read from an empty list.
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].type, EventTypes::LoadSceneStart);
        EXPECT_EQ(raised[0].flag, c.won);
        EXPECT_TRUE(loading->gameObject().activeSelf());
        EXPECT_EQ(loading->ProgressImage->fillAmount(), 0.0f);
        RunSeconds(0.1f);
        EXPECT_EQ(Count(c.ending), 0) << "the bar takes 0.2 s";
        // Together with the 0.1 s before, 0.25 s have passed, which is beyond the 0.2 s of the
        // bar.
        RunSeconds(0.15f);
        EXPECT_THAT(Types(), ElementsAre(EventTypes::LoadSceneStart, c.ending));
        EXPECT_EQ(loading->ProgressImage->fillAmount(), 1.0f);
        EXPECT_TRUE(Shown(*loading));
        RunSeconds(0.6f);
        EXPECT_FALSE(panel.gameObject().activeSelf());
        EXPECT_TRUE(Shown(*game));
        // A full bar does not hide the loading panel; it was still shown above. Only this event
        // sends it away, and the second case needs it hidden at its start.
        Raise(EventTypes::LoadSceneFinish);
        RunSeconds(0.5f);
        EXPECT_FALSE(loading->gameObject().activeSelf());
    }
}

// At half speed the 0.2 s bar takes 0.4 s of real time. After 0.3 s it has counted 0.15 s and
// raised nothing; after 0.45 s it has counted 0.225 s and is done.
TEST_F(PanelsTest, TheLoadingBarCountsGameTime) {
    engine::Time::SetTimeScale(0.5f);
    Vorn::Managers::Events::EventRunner::LoadSceneStart(true);
    RunSeconds(0.3f);
    EXPECT_EQ(Count(EventTypes::LevelFinish), 0);
    RunSeconds(0.15f);
    EXPECT_EQ(Count(EventTypes::LevelFinish), 1);
}

TEST_F(PanelsTest, EachShowingOfTheLoadingPanelDrawsOneOfItsBackgrounds) {
    bool seen[2] = {false, false};
    // With two equally likely sprites, forty independent draws miss one of them with a chance of 2
    // in 2^40, so the test does not hang on luck.
    for (int i = 0; i < 40; ++i) {
        BoolArgs args(true);
        loading->Close();
        loading->Appear(&args);
        const engine::SpritePtr& shown = loading->BgImage->sprite();
        ASSERT_TRUE(shown == loading->BgSprites[0] || shown == loading->BgSprites[1]);
        seen[shown == loading->BgSprites[1] ? 1 : 0] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    // With no backgrounds left there is no valid index to draw, and Appear must fail with an
    // IndexError instead of showing an old sprite.
    loading->BgSprites.clear();
    loading->Close();
    EXPECT_THROW(loading->Appear(nullptr), engine::IndexError);
}

class LooneyToonsTest : public ui_test::UiTest {
protected:
    LooneyToonsTest() {
        engine::GameObject& shape = engine::CreateUIChild(canvas->gameObject(), "Iris");
        engine::RectTransform::Of(shape).SetSizeDelta(engine::Vec2(3000.0f, 3000.0f));
        engine::GameObject& holder = engine::GameObject::Create("Transition");
        // The holder is off while the script is added and gets its shape, and goes on only
        // afterwards, so the script becomes active with the field already set.
        holder.SetActive(false);
        iris = &holder.AddComponent<LooneyToonsScript>();
        iris->looneyToonsTransition = &engine::RectTransform::Of(shape);
        holder.SetActive(true);
    }
    // The width at this moment, which shrinks and grows with the transition, unlike the full 3000
    // that TransitionWidth reports at the start.
    float Width() const { return iris->looneyToonsTransition->rect().width; }
    LooneyToonsScript* iris = nullptr;
};

TEST_F(LooneyToonsTest, ClosingRaisesTheExchangeOnceInRealTimeAndASecondCloseCancelsTheFirst) {
    EXPECT_EQ(iris->TransitionWidth(), 3000.0f);
    engine::Time::SetTimeScale(0.0f);
    iris->CloseTheCircle(0.5f, true);
    RunSeconds(0.25f);
    EXPECT_GT(Width(), 0.0f);
    EXPECT_LT(Width(), 3000.0f);
    // Only the width is animated; the height keeps its 3000.
    EXPECT_EQ(iris->looneyToonsTransition->rect().height, 3000.0f);
    iris->CloseTheCircle(0.5f, false);
    // This is 0.7 s after the first close began, which would have ended at 0.5 s had it not been
    // cancelled. The second close is at 0.45 s of its own 0.5 s, so neither event may have come
    // yet.
    RunSeconds(0.45f);
    EXPECT_EQ(Count(EventTypes::LevelFinish), 0);
    EXPECT_EQ(Count(EventTypes::LevelRestart), 0);
    RunSeconds(0.1f);
    EXPECT_EQ(Width(), 0.0f);
    EXPECT_EQ(Count(EventTypes::LevelRestart), 1);
    EXPECT_EQ(Count(EventTypes::LevelFinish), 0) << "the cancelled close raises nothing";
    iris->OpenTheCircle(0.3f);
    RunSeconds(0.4f);
    EXPECT_EQ(Width(), 3000.0f);
    // Still the one LevelRestart: opening raises no event.
    EXPECT_EQ(raised.size(), 1u);
}

}  // namespace
