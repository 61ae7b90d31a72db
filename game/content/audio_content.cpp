// The game's generated sounds, registered under the names the audio table uses.
#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth/music_generator.h"
#include "engine/audio/synth/music_style.h"
#include "engine/audio/synth/music_track_renderer.h"
#include "engine/audio/synth/sound_effects.h"
#include "engine/core/application.h"
#include "game/audio/music_maker.h"
#include "game/content/content.h"

namespace game::content {

namespace {

struct NamedClip {
    std::string name;
    engine::AudioClipRef clip;
};

std::string TrackName(size_t index) { return fmt::format("Music{}", index); }

// The effects are short mono clips, well under a megabyte together: they are always made.
const std::vector<NamedClip>& Effects() {
    static const std::vector<NamedClip> clips{
        {"Collect", engine::GenerateCollectChime()},
        {"Put", engine::GeneratePutThud()},
        {"Throw", engine::GenerateThrowWhoosh()},
    };
    return clips;
}

// A heard track, streamed from the preset its stand-in is named after: composing it takes a fraction
// of a millisecond here, its worker renders it as it plays.
engine::AudioClipRef MakeTrack(const engine::AudioClip& standIn) {
    for (int i = 0; i < engine::MusicStyle::PresetCount(); ++i) {
        const engine::MusicStyle style = engine::MusicStyle::Preset(i);
        if (style.name == standIn.name()) return engine::StreamMusicTrack(style);
    }
    return nullptr;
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
    // The tracks are always the stand-ins; a run that is heard streams each when it is chosen.
    for (const NamedClip& clip : SilentMusic()) engine::AudioClipLibrary::Register(clip.name, clip.clip);
    Vorn::Managers::Audio::InstallMusicMaker(MusicIsHeard() ? Vorn::Managers::Audio::MusicMaker(&MakeTrack)
                                                            : Vorn::Managers::Audio::MusicMaker());
}

}  // namespace game::content
