/*
 * Keeps a source's settings as plain members and turns them into voices in the audio system's
 * VoiceTable, each started under the source's Id(). The voice started by Play is also held by
 * handle in main_, so it can be stopped, looped or timed alone, while one-shots are reached
 * through the owner id. The system is looked up when the first sound starts; until then setters
 * only store values and queries answer false or 0.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/voice_table.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem& AudioSource::System() {
    if (!system_) system_ = &AudioSystem::Current();
    return *system_;
}

int AudioSource::GroupIndex() const { return output_ ? output_->index() : 0; }

// Sends all three controls together, so a setter must store its member before calling this. A
// one-shot's volumeScale is not among them; it goes to StartClip separately.
void AudioSource::PushParameters() {
    if (!system_) return;
    system_->voices().SetControlsOwnedBy(Id(), VoiceControls{volume_, pitch_, GroupIndex()});
}

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because std::clamp would hand it back unchanged; 1.7 becomes 1 and -0.2
    // becomes 0.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    PushParameters();
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.0f)
        throw ArgumentError(
            fmt::format("AudioSource.pitch {} on '{}': a pitch is finite and above 0", pitch, DisplayName()));
    pitch_ = pitch;
    PushParameters();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (system_) system_->voices().SetLoop(main_, loop);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    output_ = group;
    PushParameters();
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource.Play on '{}': the source is not active and enabled", DisplayName());
        return;
    }
    VoiceTable& voices = System().voices();
    // Must come before main_ is overwritten, or the old voice would sound on beneath the new one.
    voices.Stop(main_);
    main_ = voices.StartClip(clip_, Id(), VoiceControls{volume_, pitch_, GroupIndex()}, 1.0f, loop_);
}

void AudioSource::Stop() {
    if (!system_) return;
    system_->voices().Stop(main_);
    main_ = {};
}

void AudioSource::PlayOneShot(AudioClipRef clip, float volumeScale) {
    if (!clip)
        throw NullReferenceError(fmt::format("AudioSource.PlayOneShot on '{}': no clip", DisplayName()));
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource.PlayOneShot on '{}': the source is not active and enabled", DisplayName());
        return;
    }
    // Has a floor but no ceiling: -1 becomes 0, while 2 stays 2.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    System().voices().StartClip(std::move(clip), Id(), VoiceControls{volume_, pitch_, GroupIndex()}, scale,
                                false);
}

bool AudioSource::isPlaying() const { return system_ && system_->voices().AnySoundingOwnedBy(Id()); }

bool AudioSource::isPlayingClip() const { return system_ && system_->voices().IsSounding(main_); }

float AudioSource::time() const {
    return system_ ? static_cast<float>(system_->voices().PositionSeconds(main_)) : 0.0f;
}

void AudioSource::StopAll() {
    if (!system_) return;
    system_->voices().StopOwnedBy(Id());
    main_ = {};
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroy() { StopAll(); }

}  // namespace engine
