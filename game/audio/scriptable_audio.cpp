/*
 * Pairs each of the audio table's four data members with the name it has in asset data.
 */
#include "game/audio/scriptable_audio.h"

#include "engine/assets/asset_fields.h"

namespace Vorn::Managers::Audio {

void ScriptableAudio::Describe(engine::AssetFields& f) {
    f.Field("audioData", audioData);
    f.Field("musics", musics);
    f.Field("lowFreq", lowFreq);
    f.Field("highFreq", highFreq);
}

}  // namespace Vorn::Managers::Audio
