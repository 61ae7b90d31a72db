#pragma once
// The clips of the run by name, so that data assets can name the sounds the game generated at load.
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClipLibrary {
public:
    // Adds or replaces the clip under `name`. ArgumentError for an empty name, NullReferenceError for
    // a null clip.
    static void Register(std::string name, AudioClipRef clip);
    // KeyError when no clip has that name.
    static AudioClipRef Get(std::string_view name);
    static bool Has(std::string_view name);
    static void Remove(std::string_view name);
    static void Clear();
    static size_t Count();
};

}  // namespace engine
