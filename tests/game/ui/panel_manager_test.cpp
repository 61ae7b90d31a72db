/*
 * Steps one PanelManager through its fades and checks the three things a fade changes: the alpha,
 * the two touch flags of the canvas group and the active state of the object. The fixture
 * initializes the panel, and each test then starts a fade, runs frames or seconds, and looks at
 * the state in the middle or at the end. Appear ends at alpha 1 with touches on, Disappear at
 * alpha 0 with the object switched off, and a stopped fade stays where it was.
 */
#include "game/ui/panel_manager.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "ui_test_support.h"

namespace {

using Vorn::Managers::Menu::PanelManager;

class PanelManagerTest : public ui_test::UiTest {
protected:
    PanelManagerTest() : panel(MakePanel<PanelManager>("Panel", 0.25f)) {
        // Initialize comes before canvasGroup is read, since it is the step that demands a group
        // on the panel.
        panel.Initialize();
        group = panel.canvasGroup.Get();
    }
    // True only with both flags set. During a fade out just one of them is off, so that test also
    // asks for each flag by itself.
    bool Touchable() const { return group->blocksRaycasts() && group->interactable(); }

    PanelManager& panel;
    engine::CanvasGroup* group = nullptr;
};

TEST_F(PanelManagerTest, InitializeNeedsACanvasGroupOnThePanelsOwnObject) {
    // Added by hand instead of through MakePanel, so nothing has put a CanvasGroup on this object.
    auto& bare = engine::CreateUIChild(canvas->gameObject(), "Bare").AddComponent<PanelManager>();
    EXPECT_THROW(bare.Initialize(), engine::NullReferenceError);
}

TEST_F(PanelManagerTest, AFadeInBecomesTouchableOnlyAtFullAlphaAndRunsWhilePaused) {
    // With the time scale at 0 game time stands still, so the fade can move only if it counts
    // unscaled time.
    engine::Time::SetTimeScale(0.0f);
    panel.Appear(nullptr);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    app.RunFrames(5);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_FALSE(Touchable()) << "a panel fading in takes no touches yet";
    RunSeconds(0.3f);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(Touchable());
    EXPECT_FALSE(panel.appearDisappearRoutine.IsRunning());
}

TEST_F(PanelManagerTest, AFadeOutTakesNoPressesFromItsStartAndEndsSwitchedOff) {
    panel.Appear(nullptr);
    RunSeconds(0.5f);
    panel.Disappear();
    EXPECT_FALSE(group->interactable()) << "a second tap on a closing panel's button does nothing";
    EXPECT_TRUE(group->blocksRaycasts()) << "nor does it reach what lies under the panel";
    app.RunFrames(5);
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_FALSE(group->interactable());
    RunSeconds(0.5f);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(Touchable());
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST_F(PanelManagerTest, DisappearOnAHiddenPanelStartsNothing) {
    panel.Disappear();
    EXPECT_FALSE(panel.appearDisappearRoutine.IsRunning());
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(PanelManagerTest, AppearOnAShownPanelKeepsItFullyShownAndTouchable) {
    panel.Appear(nullptr);
    RunSeconds(0.5f);
    panel.Appear(nullptr);
    // Two frames are enough to show a dip if the second Appear had begun a new fade from 0.
    app.RunFrames(2);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(Touchable());
}

TEST_F(PanelManagerTest, AppearDuringAFadeOutFadesInFromWhereItIs) {
    panel.Appear(nullptr);
    RunSeconds(0.5f);
    panel.Disappear();
    app.RunFrames(6);
    const float caught = group->alpha();
    panel.Appear(nullptr);
    // At least, not exactly, the caught value: Appear takes its first step inside the call, so the
    // alpha may already have risen.
    EXPECT_GE(group->alpha(), caught) << "the alpha is not reset first";
    RunSeconds(0.5f);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(PanelManagerTest, AFadeTimeOfZeroJumpsToTheEndInTheFirstStep) {
    panel.appearTime = 0.0f;
    panel.disappearTime = 0.0f;
    panel.Appear(nullptr);
    // No frame has run since Appear, so the first step happens within the call itself. Switching
    // the object off after Disappear is given two frames.
    EXPECT_EQ(group->alpha(), 1.0f);
    panel.Disappear();
    EXPECT_EQ(group->alpha(), 0.0f);
    app.RunFrames(2);
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST_F(PanelManagerTest, StoppingTheFadeLeavesAlphaAndFlagsWhereTheyAre) {
    panel.Appear(nullptr);
    app.RunFrames(4);
    const float alpha = group->alpha();
    panel.StopAppearDisappearRoutine();
    // Thirty frames would carry a live fade further, so an unchanged alpha proves the stop. The
    // flags stay off because they are turned on only at full alpha.
    app.RunFrames(30);
    EXPECT_EQ(group->alpha(), alpha);
    EXPECT_FALSE(Touchable());
}

}  // namespace
