#pragma once
// The director's enumerations. Each value is the index of its entry in the director's arrays, and the
// names double as keys in scene data (spaces in a data name are ignored).
#include <array>
#include <cstdint>

#include "engine/assets/enum_names.h"

namespace Game {

// The index of a layer in CameraMaster::fovs.
enum class CameraFovs : int32_t { DefaultFov = 0, NitroFov = 1, BoostFov = 2, SpeedFov = 3 };
// The index of an entry in CameraMaster::cameras.
enum class CameraStates : int32_t { Default = 0 };
// The index of a preset in CameraMaster::transposerDatas.
enum class TransposerStates : int32_t { Default = 0, Customer = 1 };

}  // namespace Game

template <>
struct engine::EnumNames<Game::CameraFovs> {
    static constexpr std::array names{"DefaultFov", "NitroFov", "BoostFov", "SpeedFov"};
};
template <>
struct engine::EnumNames<Game::CameraStates> {
    static constexpr std::array names{"Default"};
};
template <>
struct engine::EnumNames<Game::TransposerStates> {
    static constexpr std::array names{"Default", "Customer"};
};
