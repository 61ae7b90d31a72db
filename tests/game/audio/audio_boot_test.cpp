// The audio manager as the game boots it, with the shipped audio table and the generated clips.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "game/audio/audio_data.h"
#include "game/audio/audio_manager.h"
#include "game/audio/scriptable_audio.h"
#include "game/core/game_manager.h"
#include "game/core/main_manager.h"
#include "support/game_world.h"

namespace {

using Vorn::Managers::AudioManager;
using Vorn::Managers::MainManager;

// The value starts as NAN, which compares unequal to everything, so a parameter that GetFloat
// leaves unwritten fails the EXPECT_EQ instead of matching by chance.
float Parameter(const char* name) {
    float value = NAN;
    engine::AudioSystem::Mixer().GetFloat(name, value);
    return value;
}

// The log capture is built before the world, so messages from the boot itself are in it when the
// last two checks search it. The mixer is read twice, a quarter second after the boot and one
// second after the game starts.
TEST(AudioBootTest, TheGameBootsWithMuffledMusicThatOpensWhenTheRaceStarts) {
    engine::LogCapture log;
    testing_support::GameWorld world;
    world.Boot();
    world.RunSeconds(0.25);

    AudioManager* audio = MainManager::Instance()->AudioManager();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->gameObject().scene()->name(), "ManagerScene");
    EXPECT_EQ(audio->gameObject().GetComponents<engine::AudioSource>().size(), 7u);
    EXPECT_TRUE(audio->musicDict.at(audio->currentMusic)->source->isPlaying());
    EXPECT_EQ(Parameter(AudioManager::kMusicLowpass), 100.0f);
    EXPECT_EQ(Parameter(AudioManager::kSoundVolume), 0.0f);
    EXPECT_EQ(Parameter(AudioManager::kMusicVolume), 0.0f);

    const Vorn::Managers::Audio::ScriptableAudio& table = *audio->scriptableAudio;
    // The set holds clip addresses, so two entries sharing one clip would collapse into one and
    // the size would fall below 4.
    std::set<const engine::AudioClip*> tracks;
    for (const auto& track : table.musics) tracks.insert(track.clip.get());
    EXPECT_EQ(tracks.size(), 4u) << "four different tracks";
    for (const auto& track : table.musics) {
        // Nothing hears a run without a sound card: its tracks keep their lengths and no samples.
        EXPECT_TRUE(track.clip->silent()) << track.audioName;
        EXPECT_GE(track.clip->length(), 60.0f) << track.audioName;
    }
    EXPECT_TRUE(table.audioData[0].picthIncreaseMode) << "collecting in a quick run climbs in pitch";
    EXPECT_GT(table.audioData[0].maxPitch, table.audioData[0].minPitch);

    // StartGame stands in for the player here. The second that follows gives the low-pass fade its
    // full length, so the cutoff can be compared with highFreq exactly, not within a tolerance.
    MainManager::Instance()->GameManager()->StartGame();
    world.RunSeconds(1.0);
    EXPECT_EQ(Parameter(AudioManager::kMusicLowpass), table.highFreq);
    EXPECT_FALSE(log.Contains("AudioSource", engine::LogLevel::Warning))
        << "every source plays from the boot on";
    EXPECT_FALSE(log.Contains("error", engine::LogLevel::Error));
}

}  // namespace
