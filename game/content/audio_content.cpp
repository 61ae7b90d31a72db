// The game's generated sounds, registered under the names the audio table uses.
#include <fmt/format.h>

#include <future>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/synth/music_generator.h"
#include "engine/audio/synth/music_style.h"
#include "engine/audio/synth/sound_effects.h"
#include "game/content/content.h"

namespace game::content {

namespace {

struct NamedClip {
    std::string name;
    engine::AudioClipRef clip;
};

// Generating the tracks is the slow part of loading, so they are made side by side, each on a thread of
// its own (the generators share no state), and only once per process: clips never change, and are
// registered again whenever the content is.
const std::vector<NamedClip>& GeneratedClips() {
    static const std::vector<NamedClip> clips = [] {
        std::vector<std::future<engine::AudioClipRef>> tracks;
        for (int i = 0; i < engine::MusicStyle::PresetCount(); ++i) {
            tracks.push_back(std::async(std::launch::async, [i] {
                return engine::GenerateMusicTrack(engine::MusicStyle::Preset(i));
            }));
        }
        std::vector<NamedClip> made{
            {"Collect", engine::GenerateCollectChime()},
            {"Put", engine::GeneratePutThud()},
            {"Throw", engine::GenerateThrowWhoosh()},
        };
        for (size_t i = 0; i < tracks.size(); ++i)
            made.push_back({fmt::format("Music{}", i), tracks[i].get()});
        return made;
    }();
    return clips;
}

}  // namespace

void RegisterAudioContent() {
    for (const NamedClip& clip : GeneratedClips()) engine::AudioClipLibrary::Register(clip.name, clip.clip);
}

}  // namespace game::content
