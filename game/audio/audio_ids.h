#pragma once
// The sounds and music tracks of the audio table, in table order: entry i of the table is member i.
#include <array>
#include <cstdint>

#include "engine/assets/enum_names.h"

enum class AudioID : int32_t { Collect = 0, Put = 1, Throw = 2 };
enum class MusicID : int32_t { Music0 = 0, Music1 = 1, Music2 = 2, Music3 = 3 };

template <>
struct engine::EnumNames<AudioID> {
    static constexpr std::array names{"Collect", "Put", "Throw"};
};
template <>
struct engine::EnumNames<MusicID> {
    static constexpr std::array names{"Music0", "Music1", "Music2", "Music3"};
};

inline constexpr int32_t kAudioIdCount = int32_t(engine::EnumNames<AudioID>::names.size());
inline constexpr int32_t kMusicIdCount = int32_t(engine::EnumNames<MusicID>::names.size());
