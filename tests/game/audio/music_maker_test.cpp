// A run someone hears has each music track made when it is chosen, off the main thread, and holds one
// made track at a time; the booted game with the shipped audio table, a maker of short tracks of its own.
#include "game/audio/music_maker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/find_objects.h"
#include "game/audio/audio_data.h"
#include "game/audio/audio_manager.h"
#include "game/audio/scriptable_audio.h"
#include "game/core/main_manager.h"
#include "support/game_world.h"

namespace {

using Vorn::Managers::AudioManager;
using Vorn::Managers::MainManager;
namespace Audio = Vorn::Managers::Audio;

constexpr double kMadeSeconds = 0.5;

class MusicMakerTest : public ::testing::Test {
protected:
    MusicMakerTest() {
        // After the content has installed its own (none: nobody hears a test).
        Audio::InstallMusicMaker([this](const engine::AudioClip& standIn) {
            ++made;
            return engine::AudioClip::Create("made " + standIn.name(), standIn.sampleRate(), 2,
                                             std::vector<float>(static_cast<size_t>(kMadeSeconds * 48000) * 2, 0.25f));
        });
        world.Boot();
    }
    ~MusicMakerTest() override { Audio::InstallMusicMaker({}); }

    AudioManager& Manager() { return *MainManager::Instance()->AudioManager(); }
    // The tracks whose clip is a made one now (none while the boot has not made the manager yet).
    std::vector<std::string> MadeTracks() {
        std::vector<std::string> names;
        // Not Instance(): before the boot it would make an empty registry of its own.
        MainManager* registry = engine::FindObjectOfType<MainManager>();
        if (!registry || !registry->AudioManager() || !registry->AudioManager()->scriptableAudio) return names;
        for (const Audio::AudioData& track : Manager().scriptableAudio->musics) {
            if (!track.clip->silent()) names.push_back(track.clip->name());
        }
        return names;
    }

    // Frames on the virtual clock outrun the worker, so each one also gives it a millisecond of real time.
    template <class Done>
    void RunUntil(Done done) {
        for (int frame = 0; frame < 2000 && !done(); ++frame) {
            world.app.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    testing_support::GameWorld world;
    std::atomic<int> made{0};
};

TEST_F(MusicMakerTest, TheChosenTrackIsMadeThenPlayedAndLetGoWhenTheNextIsChosen) {
    RunUntil([&] { return !MadeTracks().empty(); });
    ASSERT_EQ(made.load(), 1) << "only the chosen track is made";
    const Audio::AudioData& first = *Manager().musicDict.at(Manager().currentMusic);
    EXPECT_EQ(MadeTracks(), std::vector<std::string>{first.clip->name()});
    EXPECT_EQ(first.clip->length(), static_cast<float>(kMadeSeconds));
    EXPECT_TRUE(first.source->isPlaying());

    // The made track ends long before its stand-in would have: the next one is chosen and made.
    const auto firstId = Manager().currentMusic;
    RunUntil([&] { return Manager().currentMusic != firstId && !MadeTracks().empty(); });
    EXPECT_EQ(made.load(), 2);
    EXPECT_NE(Manager().currentMusic, firstId);
    EXPECT_TRUE(first.clip->silent()) << "the first track went back to its stand-in";
    const Audio::AudioData& second = *Manager().musicDict.at(Manager().currentMusic);
    EXPECT_EQ(MadeTracks(), std::vector<std::string>{second.clip->name()}) << "one made track at a time";
    EXPECT_TRUE(second.source->isPlaying());
}

}  // namespace
