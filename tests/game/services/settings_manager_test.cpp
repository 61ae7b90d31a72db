/*
 * Boots the game over a preference store and checks how the sound, music and vibration switches
 * are read at boot, stored on a change and passed on. Sound and music show up as volume
 * parameters, 0 for on and -80 for off, which fade over several frames after a flip. Vibration
 * shows up as entries in the game's vibrationChanges list. Stored values have to be in place
 * before Boot, which is when the switches take effect.
 */
#include "game/services/settings_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "booted_game.h"
#include "engine/prefs/prefs.h"
#include "game/audio/audio_manager.h"
#include "services_test_support.h"

namespace {

using services_test::BootedGame;
using Vorn::Managers::AudioManager;
using Vorn::Managers::SettingsManager;

// Looks the manager up on every call, so a test that boots a second game does not hold a reference
// into the first. A missing manager throws and fails the test with a message instead of a null
// dereference.
SettingsManager& Settings() {
    SettingsManager* settings = BootedGame::Registry().SettingsManager();
    if (!settings) throw std::runtime_error("no settings manager");
    return *settings;
}

TEST(SettingsManagerTest, AFreshInstallStartsWithEverythingOnAndSaysSo) {
    BootedGame game;
    game.Boot();
    EXPECT_TRUE(Settings().SoundFx());
    EXPECT_TRUE(Settings().Music());
    EXPECT_TRUE(Settings().VibOn());
    // The boot itself announces the vibration state once, although nobody has changed it.
    ASSERT_EQ(game.vibrationChanges.size(), 1u);
    EXPECT_TRUE(game.vibrationChanges[0].value);
    EXPECT_EQ(BootedGame::Parameter(AudioManager::kSoundVolume), 0.0f);
    EXPECT_EQ(BootedGame::Parameter(AudioManager::kMusicVolume), 0.0f);
    EXPECT_FALSE(engine::Prefs::HasKey("SoundFxState")) << "reading a switch writes nothing";
}

TEST(SettingsManagerTest, TheSwitchesSurviveARestartOfTheGame) {
    // Declared before both games so that the folder is removed only after they are gone.
    services_test::TempDir folder;
    {
        // The inner scope destroys the first game before the second opens the same folder, so the
        // settings can only come back from disk.
        BootedGame first(engine::PreferenceStore::Open(folder.path()));
        first.Boot();
        Settings().SetSoundFx(false);
        Settings().SetMusic(false);
        Settings().ChangeVib(false);
        first.RunFrames(10);
    }
    BootedGame second(engine::PreferenceStore::Open(folder.path()));
    second.Boot();
    EXPECT_FALSE(Settings().SoundFx());
    EXPECT_FALSE(Settings().Music());
    EXPECT_FALSE(Settings().VibOn());
    ASSERT_EQ(second.vibrationChanges.size(), 1u);
    EXPECT_FALSE(second.vibrationChanges[0].value);
    EXPECT_EQ(BootedGame::Parameter(AudioManager::kSoundVolume), -80.0f)
        << "silent from the boot on, no fade";
    EXPECT_EQ(BootedGame::Parameter(AudioManager::kMusicVolume), -80.0f);
}

// Only a stored 1 is on; anything else is off, and stays in the store as it was until the player
// flips that switch.
TEST(SettingsManagerTest, ANumberOtherThanOneReadsAsOff) {
    struct Case {
        const char* key;
        int32_t stored;
        bool soundFx, music, vibOn;
    };
    // Each row stores one key and leaves the other two absent, which read as on. With SoundFxState
    // = 2, sound is off while music and vibration are on.
    const Case cases[] = {
        {"SoundFxState", 2, false, true, true},   {"MusicState", 2, true, false, true},
        {"VibrationState", 2, true, true, false}, {"VibrationState", -1, true, true, false},
        {"MusicState", 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        auto store = engine::PreferenceStore::OpenInMemory();
        store->SetInt(c.key, c.stored);
        BootedGame game(std::move(store));
        game.Boot();
        EXPECT_EQ(Settings().SoundFx(), c.soundFx);
        EXPECT_EQ(Settings().Music(), c.music);
        EXPECT_EQ(Settings().VibOn(), c.vibOn);
        // Read through Prefs because store was moved into the game and is empty by now.
        EXPECT_EQ(engine::Prefs::GetInt(c.key), c.stored);
    }
}

TEST(SettingsManagerTest, FlippingSoundStoresItAndFadesFromWhereTheLastFadeGot) {
    BootedGame game;
    game.Boot();
    Settings().SetSoundFx(false);
    EXPECT_EQ(engine::Prefs::GetInt("SoundFxState", -1), 0);
    EXPECT_FALSE(Settings().SoundFx());
    // The 0.5 s fade takes 30 frames, so 15 frames stop it half way. The bounds below are loose
    // and do not fix the exact curve.
    game.RunFrames(15);
    const float reached = BootedGame::Parameter(AudioManager::kSoundVolume);
    EXPECT_LT(reached, -20.0f);
    EXPECT_GT(reached, -80.0f) << "half way through the 0.5 s fade";

    Settings().SetSoundFx(true);
    EXPECT_EQ(engine::Prefs::GetInt("SoundFxState", -1), 1);
    game.RunFrames(1);
    const float next = BootedGame::Parameter(AudioManager::kSoundVolume);
    EXPECT_GT(next, reached) << "the new fade heads for full volume";
    // The values are negative, so 0.8 times the reached value is the louder bound. If the fade had
    // reached -40, the next frame must lie between -40 and -32: a restart from -80 fails the check
    // above, a jump towards 0 fails this one.
    EXPECT_LT(next, reached * 0.8f) << "starting from the value reached, not from -80";
    // Together with the single frame above this makes 30 frames, the full length of the second
    // fade.
    game.RunFrames(29);
    EXPECT_EQ(BootedGame::Parameter(AudioManager::kSoundVolume), 0.0f) << "0.5 s after the second flip";
}

TEST(SettingsManagerTest, MusicFadesItsOwnVolumeOnly) {
    BootedGame game;
    game.Boot();
    Settings().SetMusic(false);
    EXPECT_EQ(engine::Prefs::GetInt("MusicState", -1), 0);
    // Long enough for the whole fade, so the music must have arrived at exactly -80 while the
    // sound parameter has not moved.
    game.RunFrames(30);
    EXPECT_EQ(BootedGame::Parameter(AudioManager::kMusicVolume), -80.0f);
    EXPECT_EQ(BootedGame::Parameter(AudioManager::kSoundVolume), 0.0f);
}

TEST(SettingsManagerTest, ChangingVibrationStoresItAndAnnouncesIt) {
    BootedGame game;
    game.Boot();
    // Each call differs from the state before it; setting the same value twice is not covered
    // here.
    Settings().ChangeVib(false);
    Settings().ChangeVib(true);
    Settings().ChangeVib(false);
    EXPECT_EQ(engine::Prefs::GetInt("VibrationState", -1), 0);
    EXPECT_FALSE(Settings().VibOn());
    ASSERT_EQ(game.vibrationChanges.size(), 4u) << "the boot's, then one per change";
    EXPECT_FALSE(game.vibrationChanges[1].value);
    EXPECT_TRUE(game.vibrationChanges[2].value);
    EXPECT_FALSE(game.vibrationChanges[3].value);
}

}  // namespace
