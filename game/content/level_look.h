#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"

namespace game::content {

// How a level looks, as its file sets it: the sky's gradient and the ground's colour. The renderer
// draws the place from it.
class LevelLook : public engine::Behaviour {
public:
    engine::Color skyTop = engine::Color::white();
    engine::Color skyBottom = engine::Color::white();
    engine::Color ground = engine::Color::white();
};

}  // namespace game::content
