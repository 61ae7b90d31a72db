#pragma once
// Data assets name clips of the AudioClipLibrary: "clip": "Collect" reads that clip, null reads none.
// An unknown name is a content error naming the file and path.
#include "engine/assets/asset_field_type.h"
#include "engine/audio/audio_clip.h"

namespace engine {

template <>
struct AssetFieldType<AudioClipRef> {
    static void Read(const nlohmann::json& json, AudioClipRef& out, AssetReadContext& context);
};

}  // namespace engine
