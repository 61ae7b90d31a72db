#pragma once
// The engine's own sprites, drawn by code the first time each is asked for and shared afterwards:
//   white          a plain white square (images without a picture of their own)
//   panel          a white rounded panel with a nine-slice border, for panels and buttons
//   circle, knob   a white disc; a white disc with a soft rim, for switches and slider handles
//   coin, diamond, note   the currency looks: a gold coin, a cyan gem, a green banknote
//   gear, play, restart, music   white icons, to be tinted by the image's colour
// No third-party pictures are involved.
#include <span>
#include <string_view>

#include "engine/ui/sprites/sprite.h"

namespace engine {

class BuiltinSprites {
public:
    // KeyError for a name that is not one of the list above.
    static SpritePtr Get(std::string_view name);
    // nullptr for an unknown name.
    static SpritePtr Find(std::string_view name);
    static std::span<const std::string_view> Names();
};

}  // namespace engine
