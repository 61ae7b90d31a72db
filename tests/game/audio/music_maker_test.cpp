// A run someone hears streams each music track when it is chosen: the track starts once its stream is
// ready, plays its stand-in's length, and is let go when the next is chosen; a stream that fails leaves
// the stand-in to keep the music's time. The booted game with the shipped audio table; a maker of short
// streamed tracks of its own, whose workers the test can hold back.
#include "game/audio/music_maker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/find_objects.h"
#include "engine/core/log.h"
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

// A quarter of full scale on every sample, once the test lets it start; or an error.
class QuarterRenderer final : public engine::StreamRenderer {
public:
    QuarterRenderer(const std::atomic<bool>& open, bool fails) : open_(open), fails_(fails) {}
    void Prepare(const std::atomic<bool>& stop) override {
        while (!open_.load() && !stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (fails_) throw std::runtime_error("no notes today");
    }
    void Render(size_t, int16_t* out, size_t frames) override { std::fill_n(out, 2 * frames, int16_t{8192}); }

private:
    const std::atomic<bool>& open_;
    bool fails_;
};

class MusicMakerTest : public ::testing::Test {
protected:
    MusicMakerTest() {
        // After the content has installed its own (none: nobody hears a test).
        Audio::InstallMusicMaker([this](const engine::AudioClip& standIn) {
            ++made;
            const auto frames = static_cast<size_t>(kMadeSeconds * standIn.sampleRate());
            auto stream = std::make_shared<engine::AudioStream>(
                "made " + standIn.name(), 2, frames, std::make_unique<QuarterRenderer>(open, fails.load()));
            return engine::AudioClip::CreateStreamed("made " + standIn.name(), standIn.sampleRate(), std::move(stream));
        });
    }
    ~MusicMakerTest() override { Audio::InstallMusicMaker({}); }

    AudioManager& Manager() { return *MainManager::Instance()->AudioManager(); }
    Audio::AudioData& Current() { return *Manager().musicDict.at(Manager().currentMusic); }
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

    // Before the world, which outlives none of them: the workers it joins read them.
    std::atomic<int> made{0};
    std::atomic<bool> open{false};
    std::atomic<bool> fails{false};
    testing_support::GameWorld world;
};

TEST_F(MusicMakerTest, TheChosenTrackStartsOnceItsStreamIsReadyAndIsLetGoWhenTheNextIsChosen) {
    world.Boot();
    RunUntil([&] { return made.load() > 0; });
    ASSERT_EQ(made.load(), 1) << "only the chosen track is made";
    for (int frame = 0; frame < 20; ++frame) world.app.RunFrames(1);
    EXPECT_FALSE(Current().source->isPlaying()) << "nothing plays before the stream is ready";
    EXPECT_TRUE(MadeTracks().empty());

    open = true;
    RunUntil([&] { return !MadeTracks().empty(); });
    const Audio::AudioData& first = Current();
    EXPECT_EQ(MadeTracks(), std::vector<std::string>{first.clip->name()});
    ASSERT_NE(first.clip->stream(), nullptr);
    EXPECT_EQ(first.clip->length(), static_cast<float>(kMadeSeconds));
    EXPECT_TRUE(first.source->isPlaying());

    // The made track ends long before its stand-in would have: the next one is chosen and made.
    const auto firstId = Manager().currentMusic;
    RunUntil([&] { return Manager().currentMusic != firstId && !MadeTracks().empty(); });
    EXPECT_EQ(made.load(), 2);
    EXPECT_NE(Manager().currentMusic, firstId);
    EXPECT_TRUE(first.clip->silent()) << "the first track went back to its stand-in";
    const Audio::AudioData& second = Current();
    EXPECT_EQ(MadeTracks(), std::vector<std::string>{second.clip->name()}) << "one made track at a time";
    EXPECT_TRUE(second.source->isPlaying());
}

TEST_F(MusicMakerTest, AStreamThatFailsLeavesTheStandInToKeepTheTime) {
    engine::LogCapture log;
    fails = true;
    open = true;
    world.Boot();
    RunUntil([&] { return made.load() > 0 && Current().source->isPlaying(); });
    EXPECT_TRUE(Current().source->isPlaying()) << "the stand-in plays";
    EXPECT_TRUE(Current().clip->silent());
    EXPECT_TRUE(MadeTracks().empty());
    EXPECT_EQ(log.Count("no notes today"), 1u);
}

// The game closing while a track's worker has not even started rendering must neither hang nor leave
// the thread behind.
TEST_F(MusicMakerTest, ClosingWhileATrackIsPendingStopsItsWorker) {
    world.Boot();
    RunUntil([&] { return made.load() > 0; });
    world.app.RunFrames(3);
    EXPECT_EQ(made.load(), 1);
    EXPECT_FALSE(Current().source->isPlaying());
}

}  // namespace
