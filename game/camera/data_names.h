#pragma once
// Scene data names the director's enumerations by their member names; designers may write them with
// spaces ("Nitro Fov"), which do not count.
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/assets/enum_names.h"
#include "engine/core/errors.h"

namespace Game {

inline std::string WithoutSpaces(std::string_view text) {
    std::string out(text);
    std::erase(out, ' ');
    return out;
}

// The value the name stands for; ArgumentError naming `what` when it stands for none.
template <engine::NamedEnum E>
E ParseDataName(std::string_view name, std::string_view what) {
    if (auto value = engine::EnumFromName<E>(WithoutSpaces(name))) return *value;
    throw engine::ArgumentError(
        fmt::format("the {} name '{}' names no value of its enumeration", what, name));
}

}  // namespace Game
