/*
 * Checks which page the tutorial panel switches on for the control scheme in the settings, and how
 * the panel goes and returns with the level events. The scheme is set before Initialize, because
 * the page is picked there.
 */
#include "game/ui/tutorial_panel.h"

#include <gtest/gtest.h>

#include "menu_rig.h"

namespace {

using ui_test::MenuTest;

int PagesOn(const TutorialPanel& panel) {
    int on = 0;
    for (const auto& page : panel.tutorialPanels) on += page->activeSelf() ? 1 : 0;
    return on;
}

TEST_F(MenuTest, TheTutorialShowsThePageOfTheControlScheme) {
    settings.controllerType = ControllerType::Swerve;
    tutorial->Initialize();
    EXPECT_EQ(tutorial->tutorialId, 3);
    EXPECT_TRUE(tutorial->tutorialPanels[3]->activeSelf());
    // Together with the line above, a count of one proves that the other pages are off.
    EXPECT_EQ(PagesOn(*tutorial), 1);
}

TEST_F(MenuTest, WithoutAControlSchemeNoPageIsShownButThePanelStillFadesIn) {
    settings.controllerType = ControllerType::None;
    tutorial->Initialize();
    EXPECT_EQ(tutorial->tutorialId, -1);
    EXPECT_EQ(PagesOn(*tutorial), 0);
    RunSeconds(0.5f);
    EXPECT_TRUE(Shown(*tutorial));
}

TEST_F(MenuTest, TheTutorialGoesAtLevelStartAndComesBackWithItsAlphaForTheNextLevel) {
    settings.controllerType = ControllerType::Tap;
    tutorial->Initialize();
    app.RunFrames(6);
    const float alpha = Alpha(*tutorial);
    Raise(EventTypes::LevelStart);
    EXPECT_FALSE(tutorial->gameObject().activeSelf());
    EXPECT_EQ(Alpha(*tutorial), alpha) << "switched off without a fade";
    for (EventTypes back : {EventTypes::LevelFinish, EventTypes::LevelRestart}) {
        // Raised again in each pass, so that the panel is off before the event that should bring
        // it back.
        Raise(EventTypes::LevelStart);
        Raise(back);
        EXPECT_TRUE(tutorial->gameObject().activeSelf());
        EXPECT_EQ(Alpha(*tutorial), alpha);
    }
}

TEST_F(MenuTest, ATutorialWithoutAPageForTheSchemeFails) {
    settings.controllerType = ControllerType::HorizontalSwerve;
    // Two pages leave indices 0 and 1, and this scheme's page lies beyond them.
    tutorial->tutorialPanels.resize(2);
    EXPECT_THROW(tutorial->Initialize(), engine::IndexError);
}

}  // namespace
