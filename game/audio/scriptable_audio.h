#pragma once
// ScriptableAudio: the designers' audio table. Entry i of `audioData` is the sound of AudioID i and
// entry i of `musics` the track of MusicID i; each list needs at least one entry per member.
#include <vector>

#include "engine/assets/data_asset.h"
#include "game/audio/audio_data.h"

namespace Vorn::Managers::Audio {

class ScriptableAudio : public engine::DataAsset {
    VELLOX_DATA_ASSET(ScriptableAudio)
public:
    std::vector<Audio::AudioData> audioData;
    std::vector<Audio::AudioData> musics;
    // The music's low-pass cutoff in hertz while no race runs, and while one runs.
    float lowFreq = 100.0f;
    float highFreq = 5000.0f;

    std::vector<Audio::AudioData>& AudioData() { return audioData; }
    std::vector<Audio::AudioData>& Musics() { return musics; }

    void Describe(engine::AssetFields& f) override;
};

}  // namespace Vorn::Managers::Audio
