#pragma once
// AudioManager: sound effects and music through the mixer. At boot it gives every sound and track of
// the audio table a source of its own on this object, starts a random track and keeps music going by
// choosing a different one whenever it ends, applies the player's sound and music switches, and keeps
// the music muffled by a low-pass filter whenever no race runs.
//
// Volumes are decibels (0 full, -80 silent) and the cutoff is hertz: exposed parameters of the mixer
// of the sound and music groups. Each parameter has at most one fade; a new fade or a direct set
// stops it first, and a new fade starts from wherever the stopped one had got to. Fades run on
// unscaled time, so they go on while the game is paused at time scale 0.
//
// When a music maker is installed (game/audio/music_maker.h: a run someone hears), each track is
// streamed when it is chosen and starts once its stream's first blocks are ready, a fraction of a
// second later; the previous one is let go with its worker. A stream that fails before it is ready
// leaves the silent stand-in to play, so the music still changes at the same moments.
//
// While the game is away from the player (its window lost the focus or was minimised) the music is
// silent. It returns with the focus, or, when the game was paused meanwhile, with the resume.
#include <cstdint>
#include <map>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/sched/subscription.h"
#include "engine/sched/tween.h"
#include "game/audio/audio_ids.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace engine

namespace Vorn::Managers::Events {
class EventArgs;
}

namespace Vorn::Managers::Audio {
class AudioData;
class ScriptableAudio;
}  // namespace Vorn::Managers::Audio

namespace Vorn::Managers {

class AudioManager : public engine::Behaviour {
public:
    static constexpr const char* kSoundVolume = "SoundVolume";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kMusicLowpass = "MusicLowpass";
    // The cutoff the boot sets, whatever the table's lowFreq.
    static constexpr float kBootLowpass = 100.0f;
    static constexpr float kLowpassFadeSeconds = 1.0f;

    // Designer-set.
    Audio::ScriptableAudio* scriptableAudio = nullptr;
    AudioID testAudioID = AudioID::Collect;
    engine::AudioMixerGroup* soundMixerGroup = nullptr;
    engine::AudioMixerGroup* musicMixerGroup = nullptr;

    // Entries of the audio table, which owns them.
    std::map<AudioID, Audio::AudioData*> soundDict;
    std::map<MusicID, Audio::AudioData*> musicDict;
    bool isInitlialize = false;
    engine::Tween soundTween;
    engine::Tween musicTween;
    engine::Tween musicLowpassTween;
    // A race runs: from LevelStart until the next LevelLoaded.
    bool isStarted = false;
    MusicID currentMusic = MusicID::Music0;
    engine::Subscription musicChecker;

    // Builds the sources once; every call starts a new random track, applies the switches, muffles
    // the music and registers the handlers on the current event manager. A table shorter than its
    // enumeration stops it with an IndexError at the first missing entry.
    void Initialize();

    // KeyError for an id the table has no sound for.
    void PlayAudio(AudioID audioEnum);
    void PlayTestAudio();

    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    void SetMusicLowpass(float cutoffFreq);
    void SetSoundVolume(float volume, float duration);
    void SetMusicVolume(float volume, float duration);
    void SetMusicLowpass(float cutoffFreq, float duration);

    // Fade the cutoff to the table's lowFreq (highFreq) over one second.
    void MusicFreqLow(Events::EventArgs* args);
    void MusicFreqHigh(Events::EventArgs* args);
    void OnLevelStart(Events::EventArgs* args);
    void OnLevelLoaded(Events::EventArgs* args);
    void OnPause(Events::EventArgs* args);
    void OnResume(Events::EventArgs* args);
    // Listener of the application's focus.
    void OnFocusChanged(bool focused);
    // The music is held silent for the time away.
    bool musicSilenced() const { return silenced_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Back to what the music switch says, over the switch's own fade.
    void ReturnMusic();
    void BuildTables();
    void PlayRandomMusic();
    // Once per frame: when the track ends, a different one follows.
    void CheckMusic();
    // Plays the track, or has it made first when a maker is installed.
    void StartMusic(Audio::AudioData& track);
    // Plays the pending track once its stream is ready; false while it is not.
    bool StartPendingTrack();
    // The track made last goes back to its stand-in.
    void ReleaseMadeTrack();
    void RegisterHandlers();
    void SetParameter(engine::Tween& fade, engine::AudioMixerGroup* group, const char* parameter,
                      float value);
    void FadeParameter(engine::Tween& fade, engine::AudioMixerGroup* group, const char* parameter,
                       float target, float duration);

    // The track being made and its made clip, and the made track that plays now with the stand-in it
    // replaced.
    Audio::AudioData* pendingTrack_ = nullptr;
    engine::AudioClipRef pendingClip_;
    Audio::AudioData* madeTrack_ = nullptr;
    engine::AudioClipRef madeStandIn_;
    bool paused_ = false;
    bool silenced_ = false;
    uint64_t focusConnection_ = 0;
};

}  // namespace Vorn::Managers
