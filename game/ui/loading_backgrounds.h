#pragma once
// The loading screen's backgrounds: dark night-sky gradients crossed by streaks of speed, each in its
// own hue, painted by code once and shared. The loading panel shows one of them at random; all are
// dark enough for white type on top.
#include <vector>

#include "engine/ui/sprites/sprite.h"

namespace Vorn::Managers::Menu {

const std::vector<engine::SpritePtr>& LoadingBackgrounds();

}  // namespace Vorn::Managers::Menu
