// The pause of the booted game from a keyboard, a pad and the system: Escape or Start open and close the
// settings panel, a lost focus during a race opens it and silences the music, and the focus coming back
// resumes nothing.
#include "game/ui/pause_control.h"

#include <gtest/gtest.h>

#include <cmath>

#include "booted_menu.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/find_objects.h"
#include "engine/core/time.h"
#include "game/audio/audio_manager.h"
#include "game/events/event_runner.h"
#include "game/ui/game_panel.h"
#include "game/ui/settings_panel.h"

namespace {

using engine::GamepadButton;
using engine::KeyCode;
using Vorn::Managers::AudioManager;

// The start value is NaN because it equals nothing, so a volume that was never filled in fails
// each comparison. In these tests 0 means the music is on and -80 that it is silent.
float MusicVolume() {
    float value = NAN;
    engine::AudioSystem::Mixer().GetFloat(AudioManager::kMusicVolume, value);
    return value;
}

class PauseControlTest : public ui_test::BootedMenuTest {
protected:
    // Looks the component up on each call and uses it unchecked, so the booted game must hold a
    // PauseControl.
    static PauseControl& Pause() { return *engine::FindObjectOfType<PauseControl>(); }

    // Escape or Start, pressed and released.
    void PressPause(bool pad) {
        if (pad) {
            input.GamepadButtonDown(GamepadButton::Start);
            // The button stays down for one frame so that the game sees it pressed before the
            // release.
            world.app.RunFrames(1);
            input.GamepadButtonUp(GamepadButton::Start);
        } else {
            input.KeyPress(KeyCode::Escape);
        }
        // Half a second lets the panel's fade go on after the press. It passes even when the press
        // has set the time scale to 0.
        world.RunSeconds(0.5);
    }
    // Space serves as the first press the level waits for. The key is not released here, so it
    // stays down for the rest of the test.
    void StartRace() {
        input.KeyDown(KeyCode::Space);
        world.RunSeconds(1.0);
        ASSERT_TRUE(Pause().raceRunning());
    }
    // Counts the pauses since `raised` was last emptied, not those of the whole test unless
    // nothing cleared it.
    int Pauses() const { return static_cast<int>(Types({EventTypes::OnPause}).size()); }
    int Resumes() const { return static_cast<int>(Types({EventTypes::OnResume}).size()); }
};

TEST_F(PauseControlTest, EscapeOrStartOpensTheSettingsPanelAndClosesItAgain) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "Start" : "Escape");
        // Each device starts with an empty record, so one pause and one resume are expected per
        // pass.
        raised.clear();
        PressPause(pad);
        EXPECT_TRUE(Pause().paused());
        EXPECT_EQ(Pauses(), 1);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(Menu().settingsPanel.Checked().gameObject().activeSelf());

        PressPause(pad);
        EXPECT_FALSE(Pause().paused());
        EXPECT_EQ(Resumes(), 1);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // The pause ends before the panel has gone for good, so the closing gets more time before
        // the active flag is read.
        world.RunSeconds(0.5);
        EXPECT_FALSE(Menu().settingsPanel.Checked().gameObject().activeSelf());
    }
}

TEST_F(PauseControlTest, EscapeDuringARaceAndPausesWhereTheButtonCannotBePressed) {
    StartRace();
    PressPause(false);
    EXPECT_TRUE(Pause().paused()) << "during the race";
    PressPause(false);
    EXPECT_FALSE(Pause().paused());

    Vorn::Managers::Events::EventRunner::LevelSuccess();
    // Gives the result panel time to come up over the game panel.
    world.RunSeconds(3.0);
    // Drops the pause from the race above, so that the count below covers the last press alone.
    raised.clear();
    PressPause(false);
    EXPECT_EQ(Pauses(), 0) << "the result panel hides the settings button";
    EXPECT_FALSE(Pause().paused());
}

TEST_F(PauseControlTest, ALostFocusDuringARacePausesAndTheFocusComingBackDoesNotResume) {
    StartRace();
    // The starting value, without which the -80 below would not prove that the lost focus changed
    // anything.
    EXPECT_EQ(MusicVolume(), 0.0f);
    engine::Application::SetFocused(false);
    world.RunSeconds(0.5);
    EXPECT_TRUE(Pause().paused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(MusicVolume(), -80.0f) << "the music falls silent";

    engine::Application::SetFocused(true);
    // A full second, so that a resume that came late would be seen as well.
    world.RunSeconds(1.0);
    EXPECT_TRUE(Pause().paused()) << "the player resumes, not the focus";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(MusicVolume(), -80.0f);

    // One Escape is enough: the lost focus has already opened the settings panel, so this press
    // closes it and resumes.
    PressPause(false);
    world.RunSeconds(0.5);
    EXPECT_FALSE(Pause().paused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(MusicVolume(), 0.0f) << "the music returns with the resume";
}

// With no race running there is nothing to pause, so the music alone follows the focus: silent
// while away and back by itself, as no pause holds it down.
TEST_F(PauseControlTest, ALostFocusOutsideARaceOnlySilencesTheMusicForTheTimeAway) {
    ASSERT_FALSE(Pause().raceRunning()) << "the level waits for its first press";
    engine::Application::SetFocused(false);
    world.RunSeconds(0.5);
    EXPECT_FALSE(Pause().paused());
    EXPECT_EQ(Pauses(), 0);
    EXPECT_EQ(MusicVolume(), -80.0f);
    engine::Application::SetFocused(true);
    world.RunSeconds(1.0);
    EXPECT_EQ(MusicVolume(), 0.0f);
}

}  // namespace
