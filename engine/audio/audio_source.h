#pragma once
// AudioSource: plays its clip (Play/Stop, optionally looping) and any number of overlapping one-shots
// through a mixer group. Volume, pitch and group changes reach every voice of the source at once,
// one-shots included. Pitch resamples: pitch 2 plays an octave up in half the time.
//
// Playing allocates nothing: voices come from the audio system's preallocated pool and reach the
// mixing thread through a lock-free queue. Disabling or destroying the source silences all its voices.
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_handle.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Behaviour {
public:
    AudioSource() = default;

    const AudioClipRef& clip() const { return clip_; }
    // Takes effect at the next Play; a clip that is playing goes on.
    void SetClip(AudioClipRef clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // ArgumentError unless finite and > 0
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Plays the clip each time the source becomes active and enabled. False at construction.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    // nullptr routes to the mixer's Master group.
    AudioMixerGroup* outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);
    // Kept for scene data; this mixer has no reverb zones.
    bool bypassReverbZones() const { return bypassReverbZones_; }
    void SetBypassReverbZones(bool value) { bypassReverbZones_ = value; }

    // Starts the clip from its beginning (restarting it if it plays). Nothing without a clip; a
    // warning and nothing while the source is not active and enabled.
    void Play();
    // Stops the clip started by Play; one-shots sound on.
    void Stop();
    // Plays `clip` once at volume x volumeScale, overlapping whatever else the source plays.
    // NullReferenceError for a null clip; a warning and nothing while not active and enabled.
    void PlayOneShot(AudioClipRef clip, float volumeScale = 1.0f);

    // True while the source sounds: the clip started by Play, or any one-shot that has not ended.
    bool isPlaying() const;
    // True while the clip started by Play sounds (one-shots aside).
    bool isPlayingClip() const;
    // Seconds into the clip started by Play (0 when it does not play).
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem& System();
    int GroupIndex() const;
    void PushParameters();
    void StopAll();

    AudioClipRef clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool bypassReverbZones_ = false;
    AudioMixerGroup* output_ = nullptr;
    AudioSystem* system_ = nullptr;
    VoiceHandle main_;
};

}  // namespace engine
