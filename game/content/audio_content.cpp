// The game's generated sounds, registered under the names the audio table uses.
#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth/music_generator.h"
#include "engine/audio/synth/music_style.h"
#include "engine/audio/synth/sound_effects.h"
#include "engine/core/application.h"
#include "game/content/content.h"

namespace game::content {

namespace {

struct NamedClip {
    std::string name;
    engine::AudioClipRef clip;
};

std::string TrackName(size_t index) { return fmt::format("Music{}", index); }

// The effects are small and some tests listen to them, so they are always made.
const std::vector<NamedClip>& Effects() {
    static const std::vector<NamedClip> clips{
        {"Collect", engine::GenerateCollectChime()},
        {"Put", engine::GeneratePutThud()},
        {"Throw", engine::GenerateThrowWhoosh()},
    };
    return clips;
}

// The tracks are made only once per process (clips never change, and are registered again whenever the
// content is), one after the other: side by side they were done about 0.2 s sooner, but every thread
// held its own rendered notes at the same time, some 30 MB more at the peak of a run.
const std::vector<NamedClip>& HeardMusic() {
    static const std::vector<NamedClip> clips = [] {
        std::vector<NamedClip> made;
        for (int i = 0; i < engine::MusicStyle::PresetCount(); ++i) {
            made.push_back({TrackName(static_cast<size_t>(i)),
                            engine::GenerateMusicTrack(engine::MusicStyle::Preset(i))});
        }
        return made;
    }();
    return clips;
}

// Tracks of the same lengths that hold no samples, so that the music changes at the same moments.
const std::vector<NamedClip>& SilentMusic() {
    static const std::vector<NamedClip> clips = [] {
        std::vector<NamedClip> made;
        for (int i = 0; i < engine::MusicStyle::PresetCount(); ++i) {
            made.push_back({TrackName(static_cast<size_t>(i)),
                            engine::SilentMusicTrack(engine::MusicStyle::Preset(i))});
        }
        return made;
    }();
    return clips;
}

// Only a real sound card plays the music to anyone: headless runs advance the voices without mixing,
// and SDL's dummy driver mixes into nothing.
bool MusicIsHeard() {
    engine::Application* application = engine::Application::Current();
    if (!application) return false;
    const engine::AudioSystem& audio = application->System<engine::AudioSystem>();
    return audio.outputMode() == engine::AudioOutputMode::Device && audio.deviceDriver() != "dummy";
}

}  // namespace

void RegisterAudioContent() {
    for (const NamedClip& clip : Effects()) engine::AudioClipLibrary::Register(clip.name, clip.clip);
    for (const NamedClip& clip : MusicIsHeard() ? HeardMusic() : SilentMusic())
        engine::AudioClipLibrary::Register(clip.name, clip.clip);
}

}  // namespace game::content
