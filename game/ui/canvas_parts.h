#pragma once
// The small building blocks the game's canvases are laid out with: rectangles placed on an anchor of
// their parent or stretched over it, bold labels and plain images.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Vorn::Managers::Menu {

// Covers the parent's rectangle.
engine::RectTransform& Stretch(engine::GameObject& object);
// A rectangle of `size` whose centre sits at `offset` from the anchor point `anchor` of its parent.
engine::RectTransform& Place(engine::GameObject& object, engine::Vec2 anchor, engine::Vec2 offset,
                             engine::Vec2 size);
// A new child with a bold white label, centred, that takes no touches.
engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, int size,
                    engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 box);
// One of the engine's sprites ("panel" is drawn nine-sliced) on the object.
engine::Image& Picture(engine::GameObject& object, const char* sprite, const engine::Color& color,
                       bool takesTouches);

}  // namespace Vorn::Managers::Menu
