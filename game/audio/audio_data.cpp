/*
 * Plays a clip as one-shots on a shared source and raises that source's pitch on quick repeats.
 * Initialize must come first, since the other playback methods use the source it stores.
 */
#include "game/audio/audio_data.h"

#include <algorithm>

#include "engine/assets/asset_fields.h"
#include "engine/audio/audio_clip_field_type.h"
#include "engine/core/time.h"

namespace Vorn::Managers::Audio {

void AudioData::Initialize(engine::AudioSource& audioSource) {
    source = &audioSource;
    lastTime = engine::Time::time();
    audioSource.SetPitch(minPitch);
    currentPitch = 0.0f;
    audioSource.SetVolume(volume);
}

void AudioData::PlaySound() {
    engine::AudioSource& player = source.Checked();
    if (picthIncreaseMode) {
        const float now = engine::Time::time();
        if (now - lastTime < MIN_TIME) {
            currentPitch += pitchIncrementValue;
            // With minPitch 1, maxPitch 2 and an increment of 0.25, the second quick repeat
            // reaches a fraction of 0.5 and a pitch of 1.5.
            player.SetPitch(minPitch + std::clamp(currentPitch, 0.0f, 1.0f) * (maxPitch - minPitch));
        } else {
            Reset();
        }
        // Updated on every play, so the time limit runs from the previous play and not from the
        // start of the series.
        lastTime = now;
    }
    player.PlayOneShot(clip, volume);
}

void AudioData::Reset() {
    currentPitch = 0.0f;
    source.Checked().SetPitch(minPitch);
}

bool AudioData::IsEnd() const { return !source.Checked().isPlaying(); }

void AudioData::Describe(engine::AssetFields& f) {
    f.Field("audioName", audioName);
    f.Required("clip", clip);
    f.Field("volume", volume);
    f.Field("minPitch", minPitch);
    f.Field("maxPitch", maxPitch);
    f.Field("pitchIncrementValue", pitchIncrementValue);
    f.Field("picthIncreaseMode", picthIncreaseMode);
    f.Field("isMusic", isMusic);
}

}  // namespace Vorn::Managers::Audio
