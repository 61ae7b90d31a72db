#pragma once
// AudioData: one sound or music track of the audio table and the source it plays on. A sound with
// rising pitch climbs from minPitch towards maxPitch while it is repeated within MIN_TIME seconds of
// game time, and falls back to minPitch after a longer pause.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"

namespace engine {
class AssetFields;
}

namespace Vorn::Managers::Audio {

class AudioData {
public:
    static constexpr float MIN_TIME = 0.5f;

    // Set by Initialize; a source on the audio manager's object.
    engine::Ref<engine::AudioSource> source;
    std::string audioName;
    engine::AudioClipRef clip;
    // 0..1: the source's volume and the one-shot's volume scale.
    float volume = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    float pitchIncrementValue = 0.0f;
    bool picthIncreaseMode = false;
    bool isMusic = false;
    // The rising-pitch fraction; unclamped, only the pitch made from it is kept within the range.
    float currentPitch = 0.0f;
    float lastTime = 0.0f;

    const std::string& AudioName() const { return audioName; }
    const engine::AudioClipRef& Clip() const { return clip; }
    bool IsMusic() const { return isMusic; }

    void Initialize(engine::AudioSource& audioSource);
    // One one-shot of the clip; several overlap on the source.
    void PlaySound();
    void Reset();
    // True once the source has gone quiet.
    bool IsEnd() const;

    void Describe(engine::AssetFields& f);
};

}  // namespace Vorn::Managers::Audio
