#include "engine/audio/audio_clip_field_type.h"

#include <fmt/format.h>

#include "engine/audio/audio_clip_library.h"

namespace engine {

void AssetFieldType<AudioClipRef>::Read(const nlohmann::json& json, AudioClipRef& out,
                                        AssetReadContext& context) {
    if (json.is_null()) {
        out = nullptr;
        return;
    }
    if (!json.is_string()) context.FailExpected("the name of an audio clip or null", json);
    const auto& name = json.get_ref<const std::string&>();
    if (!AudioClipLibrary::Has(name)) context.Fail(fmt::format("no audio clip is named '{}'", name));
    out = AudioClipLibrary::Get(name);
}

}  // namespace engine
