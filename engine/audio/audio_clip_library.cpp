#include "engine/audio/audio_clip_library.h"

#include <fmt/format.h>

#include <map>

#include "engine/core/errors.h"

namespace engine {

namespace {
std::map<std::string, AudioClipRef, std::less<>>& Clips() {
    static std::map<std::string, AudioClipRef, std::less<>> clips;
    return clips;
}
}  // namespace

void AudioClipLibrary::Register(std::string name, AudioClipRef clip) {
    if (name.empty()) throw ArgumentError("an audio clip needs a name to be registered");
    if (!clip) throw NullReferenceError(fmt::format("no clip given for the audio clip name '{}'", name));
    Clips()[std::move(name)] = std::move(clip);
}

AudioClipRef AudioClipLibrary::Get(std::string_view name) {
    auto& clips = Clips();
    auto found = clips.find(name);
    if (found == clips.end()) throw KeyError(fmt::format("no audio clip is named '{}'", name));
    return found->second;
}

bool AudioClipLibrary::Has(std::string_view name) { return Clips().find(name) != Clips().end(); }

void AudioClipLibrary::Remove(std::string_view name) {
    auto& clips = Clips();
    if (auto found = clips.find(name); found != clips.end()) clips.erase(found);
}

void AudioClipLibrary::Clear() { Clips().clear(); }

size_t AudioClipLibrary::Count() { return Clips().size(); }

}  // namespace engine
