#pragma once
// The looks of a currency drop: a gold coin standing on its edge, a cut blue diamond and a folded green
// note, each a few primitive meshes under the drop object's look child, about a unit across so that
// they read at the race camera's distance.
#include "engine/core/game_object.h"
#include "game/currency/currency_drop_element.h"

namespace game::content {

// Fills `look` (one child of the drop object) with the meshes of `element`.
void BuildDropLook(engine::GameObject& look, CurrencyDropElement element);

}  // namespace game::content
