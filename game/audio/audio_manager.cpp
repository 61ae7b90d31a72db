/*
 * Gives the audio table's entries their sources and moves three mixer parameters: sound volume,
 * music volume and the music's low-pass cutoff. Initialize builds the sources, starts a track,
 * then hooks up a per-frame check and the game events. From then on CheckMusic drives the music,
 * either by starting a pending track or by choosing the next one. A choice passes through
 * StartMusic, which plays it at once or leaves it pending until StartPendingTrack finds its stream
 * ready. Events and focus changes act on the mixer parameters, not on the choice of track.
 */
#include "game/audio/audio_manager.h"

#include <fmt/format.h>

#include <exception>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/sched/observable.h"
#include "engine/sched/tweens.h"
#include "game/audio/audio_data.h"
#include "game/audio/music_maker.h"
#include "game/audio/scriptable_audio.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/services/settings_manager.h"

namespace Vorn::Managers {

using Audio::AudioData;
using Events::EventArgs;
using Events::EventManager;

namespace {

constexpr float kOnVolume = 0.0f;
constexpr float kOffVolume = -80.0f;
// As the settings manager fades the music switch.
constexpr float kMusicReturnSeconds = 0.5f;

// Turns an unset designer reference into an error; the parameter name serves only its message.
engine::AudioMixerGroup& Group(engine::AudioMixerGroup* group, const char* parameter) {
    if (!group) throw engine::NullReferenceError(fmt::format("no mixer group for \"{}\"", parameter));
    return *group;
}

// Only the upper bound is checked, because the callers count up from 0. With three AudioID members
// and a table of two sounds, index 2 throws.
AudioData& Entry(std::vector<AudioData>& table, int32_t index, const char* tableName) {
    if (index >= static_cast<int32_t>(table.size())) {
        throw engine::IndexError(fmt::format("the audio table's {} has {} entries; entry {} is missing",
                                             tableName, table.size(), index));
    }
    return table[static_cast<size_t>(index)];
}

}  // namespace

void AudioManager::Initialize() {
    // Without this guard a repeated call would add a second source for every entry. The rest of
    // the method runs on each call.
    if (!isInitlialize) {
        isInitlialize = true;
        BuildTables();
    }
    PlayRandomMusic();

    musicChecker.Dispose();
    musicChecker = engine::Observable::EveryUpdate([this] { CheckMusic(); });
    musicChecker.AddTo(*this);

    SettingsManager* settings = MainManager::Instance()->SettingsManager();
    if (!settings) throw engine::NullReferenceError("the registry has no settings manager");
    SetSoundVolume(settings->soundFx ? kOnVolume : kOffVolume);
    SetMusicVolume(settings->music ? kOnVolume : kOffVolume);
    SetMusicLowpass(kBootLowpass);

    RegisterHandlers();
}

void AudioManager::BuildTables() {
    if (!scriptableAudio) throw engine::NullReferenceError("the audio manager has no audio table");
    // The enumeration sets the count, not the table: entries beyond its last member get no source
    // and no key.
    for (int32_t id = 0; id < kAudioIdCount; ++id) {
        AudioData& entry = Entry(scriptableAudio->audioData, id, "audioData");
        // The map keeps a pointer into the table's vector, so the vector must not grow or shrink
        // from here on.
        soundDict.emplace(static_cast<AudioID>(id), &entry);
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        entry.Initialize(source);
        if (entry.isMusic) {
            // A looping bed under the tracks.
            source.SetOutputAudioMixerGroup(&Group(musicMixerGroup, kMusicVolume));
            source.SetLoop(true);
            source.SetClip(entry.clip);
            source.Play();
        } else {
            source.SetOutputAudioMixerGroup(&Group(soundMixerGroup, kSoundVolume));
        }
    }
    // Tracks only get their source and clip here. None starts until PlayRandomMusic or CheckMusic
    // chooses it.
    for (int32_t id = 0; id < kMusicIdCount; ++id) {
        AudioData& entry = Entry(scriptableAudio->musics, id, "musics");
        musicDict.emplace(static_cast<MusicID>(id), &entry);
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.SetBypassReverbZones(true);
        entry.Initialize(source);
        // A track that is not music keeps the master output, beyond the music volume and low-pass.
        if (entry.isMusic) {
            source.SetOutputAudioMixerGroup(&Group(musicMixerGroup, kMusicVolume));
            source.SetClip(entry.clip);
        }
    }
}

void AudioManager::PlayRandomMusic() {
    // The drawn number is used directly as a key, which works because BuildTables fills the ids
    // from 0 without gaps: four tracks have the keys 0 to 3.
    currentMusic = static_cast<MusicID>(engine::Random::Range(0, static_cast<int>(musicDict.size())));
    auto it = musicDict.find(currentMusic);
    if (it == musicDict.end()) throw engine::KeyError("the audio table has no music to play");
    StartMusic(*it->second);
}

// Only a silent clip is handed to the maker. With no maker, no clip, or a clip that has samples of
// its own, the entry plays as it is.
void AudioManager::StartMusic(AudioData& track) {
    const Audio::MusicMaker& maker = Audio::InstalledMusicMaker();
    if (!maker || !track.clip || !track.clip->silent()) {
        track.PlaySound();
        return;
    }
    ReleaseMadeTrack();
    pendingTrack_ = &track;
    try {
        // A track still pending for an earlier choice is dropped with its worker.
        pendingClip_ = maker(*track.clip);
    } catch (const std::exception& e) {
        pendingClip_.reset();
        engine::Log::Error("the music track '{}' could not be made: {}", track.clip->name(), e.what());
    }
    // Tried at once, since a missing clip, an unstreamed one or a ready stream needs no wait.
    // Otherwise CheckMusic tries again every frame.
    StartPendingTrack();
}

void AudioManager::ReleaseMadeTrack() {
    if (!madeTrack_) return;
    // Overwriting the entry's clip is what lets the made one go. With madeTrack_ null afterwards,
    // a second call does nothing.
    madeTrack_->clip = std::move(madeStandIn_);
    madeTrack_ = nullptr;
}

// Needs pendingTrack_ to be set, which both callers see to. The stream is null when there is no
// made clip or the clip is not streamed, and neither case waits.
bool AudioManager::StartPendingTrack() {
    AudioData& track = *pendingTrack_;
    engine::AudioStream* stream = pendingClip_ ? pendingClip_->stream() : nullptr;
    if (stream && !stream->failed() && !stream->ready()) return false;
    if (stream && stream->failed()) {
        // The stream logs its own error once it has a voice; this one never will.
        stream->ReportProblems();
        pendingClip_.reset();
    }
    pendingTrack_ = nullptr;
    if (pendingClip_) {
        madeStandIn_ = std::move(track.clip);
        track.clip = std::move(pendingClip_);
        madeTrack_ = &track;
    }
    track.PlaySound();
    return true;
}

void AudioManager::CheckMusic() {
    // While a track is pending, currentMusic already names it though it has not started. Returning
    // here keeps the end test from judging it too early and choosing yet another.
    if (pendingTrack_) {
        StartPendingTrack();
        return;
    }
    auto current = musicDict.find(currentMusic);
    if (current == musicDict.end() || !current->second->IsEnd()) return;
    const int count = static_cast<int>(musicDict.size());
    // The loop below draws until the number differs from the current one, so with a single track
    // it would never finish.
    if (count <= 1) return;
    // With four tracks and number 2 just ended, a draw of 2 is repeated and 0, 1 or 3 is accepted.
    int next = static_cast<int>(currentMusic);
    while (next == static_cast<int>(currentMusic)) next = engine::Random::Range(0, count);
    currentMusic = static_cast<MusicID>(next);
    StartMusic(*musicDict.at(currentMusic));
}

// Three events go straight to MusicFreqLow because they change no state. The others have handlers
// that also keep isStarted or paused_.
void AudioManager::RegisterHandlers() {
    using Cb = EventManager::SimpleCallback;
    EventManager& events = MainManager::Instance()->EventManager();
    events.Register(EventTypes::LevelStart, Cb(this, &AudioManager::OnLevelStart), false);
    events.Register(EventTypes::LevelFail, Cb(this, &AudioManager::MusicFreqLow), false);
    events.Register(EventTypes::LevelSuccess, Cb(this, &AudioManager::MusicFreqLow), false);
    events.Register(EventTypes::OnRestartClick, Cb(this, &AudioManager::MusicFreqLow), false);
    events.Register(EventTypes::LevelLoaded, Cb(this, &AudioManager::OnLevelLoaded), false);
    events.Register(EventTypes::OnPause, Cb(this, &AudioManager::OnPause), false);
    events.Register(EventTypes::OnResume, Cb(this, &AudioManager::OnResume), false);
}

// The map is empty until Initialize has built it, so an earlier call throws as well.
void AudioManager::PlayAudio(AudioID audioEnum) {
    auto it = soundDict.find(audioEnum);
    if (it == soundDict.end()) {
        throw engine::KeyError(fmt::format("no sound for AudioID {}", static_cast<int32_t>(audioEnum)));
    }
    it->second->PlaySound();
}

void AudioManager::PlayTestAudio() { PlayAudio(testAudioID); }

void AudioManager::SetSoundVolume(float volume) {
    SetParameter(soundTween, soundMixerGroup, kSoundVolume, volume);
}

void AudioManager::SetMusicVolume(float volume) {
    SetParameter(musicTween, musicMixerGroup, kMusicVolume, volume);
}

void AudioManager::SetMusicLowpass(float cutoffFreq) {
    SetParameter(musicLowpassTween, musicMixerGroup, kMusicLowpass, cutoffFreq);
}

void AudioManager::SetSoundVolume(float volume, float duration) {
    FadeParameter(soundTween, soundMixerGroup, kSoundVolume, volume, duration);
}

void AudioManager::SetMusicVolume(float volume, float duration) {
    FadeParameter(musicTween, musicMixerGroup, kMusicVolume, volume, duration);
}

void AudioManager::SetMusicLowpass(float cutoffFreq, float duration) {
    FadeParameter(musicLowpassTween, musicMixerGroup, kMusicLowpass, cutoffFreq, duration);
}

void AudioManager::SetParameter(engine::Tween& fade, engine::AudioMixerGroup* group, const char* parameter,
                                float value) {
    // A fade left running would overwrite the value at its next step. Passing false stops it where
    // it is instead of jumping to its target.
    fade.Kill(false);
    Group(group, parameter).audioMixer().SetFloat(parameter, value);
}

void AudioManager::FadeParameter(engine::Tween& fade, engine::AudioMixerGroup* group, const char* parameter,
                                 float target, float duration) {
    fade.Kill(false);
    engine::AudioMixer* mixer = &Group(group, parameter).audioMixer();
    float start = 0.0f;
    // The value read here is not used. The call proves that the parameter exists before a fade is
    // built, whose getter would quietly return 0 for a missing one.
    if (!mixer->GetFloat(parameter, start)) {
        throw engine::KeyError(fmt::format("the mixer exposes no parameter \"{}\"", parameter));
    }
    // The start is read back when the fade takes its first step, which is this frame's.
    fade = engine::Tweens::To(
               [mixer, parameter] {
                   float value = 0.0f;
                   mixer->GetFloat(parameter, value);
                   return value;
               },
               [mixer, parameter](float value) { mixer->SetFloat(parameter, value); }, target, duration)
               .SetUpdate(true)
               .SetLink(*this);
}

void AudioManager::MusicFreqLow(EventArgs*) {
    if (!scriptableAudio) throw engine::NullReferenceError("the audio manager has no audio table");
    SetMusicLowpass(scriptableAudio->lowFreq, kLowpassFadeSeconds);
}

void AudioManager::MusicFreqHigh(EventArgs*) {
    if (!scriptableAudio) throw engine::NullReferenceError("the audio manager has no audio table");
    SetMusicLowpass(scriptableAudio->highFreq, kLowpassFadeSeconds);
}

void AudioManager::OnLevelStart(EventArgs* args) {
    MusicFreqHigh(args);
    isStarted = true;
}

void AudioManager::OnLevelLoaded(EventArgs*) { isStarted = false; }

void AudioManager::OnPause(EventArgs* args) {
    // Recorded even outside a race, because OnFocusChanged relies on it to hold the music back.
    paused_ = true;
    if (isStarted) MusicFreqLow(args);
}

void AudioManager::OnResume(EventArgs* args) {
    paused_ = false;
    if (isStarted) MusicFreqHigh(args);
    // If the window is still away at the resume, silenced_ stays set and the later focus change
    // brings the music back.
    if (silenced_ && engine::Application::isFocused()) ReturnMusic();
}

void AudioManager::OnEnable() {
    if (!engine::Application::Current()) return;
    focusConnection_ = engine::Application::focusChanged().Connect([this](bool focused) {
        engine::Lifecycle::Invoke(*this, "OnFocusChanged", [this, focused] { OnFocusChanged(focused); });
    });
}

void AudioManager::OnDisable() {
    // Zero stands for no connection, as when OnEnable found no application. The application may
    // also be gone by now, and then there is nothing to disconnect from.
    if (focusConnection_ != 0 && engine::Application::Current())
        engine::Application::focusChanged().Disconnect(focusConnection_);
    focusConnection_ = 0;
}

// Pause, leave and come back: the music stays at -80 because paused_ is set, and OnResume returns
// it. Without a pause, coming back returns it directly.
void AudioManager::OnFocusChanged(bool focused) {
    if (!musicMixerGroup) return;
    if (!focused) {
        silenced_ = true;
        // Set directly, not faded, which also stops a return fade that is still under way.
        SetMusicVolume(kOffVolume);
    } else if (silenced_ && !paused_) {
        ReturnMusic();
    }
}

void AudioManager::ReturnMusic() {
    silenced_ = false;
    // The switch is read again, so a change made while away counts. With music off the target is
    // -80 and it stays silent.
    SettingsManager* settings = MainManager::Instance()->SettingsManager();
    if (!settings) throw engine::NullReferenceError("the registry has no settings manager");
    SetMusicVolume(settings->music ? kOnVolume : kOffVolume, kMusicReturnSeconds);
}

}  // namespace Vorn::Managers
