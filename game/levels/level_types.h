#pragma once
#include <cstdint>

#include "engine/assets/enum_names.h"

namespace Vorn::Managers {

// How levels are made: scenes of their own, or templates placed into one shared level scene.
enum class LevelTypes : int32_t { None = 0, Scene = 1, Template = 2 };

}  // namespace Vorn::Managers

template <>
struct engine::EnumNames<Vorn::Managers::LevelTypes> {
    static constexpr std::array names{"None", "Scene", "Template"};
};
