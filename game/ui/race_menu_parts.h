#pragma once
// The race's parts of the menu canvas: the steering controls that lie behind every panel, and the
// results table of the placement panel.
#include <array>

#include "engine/core/game_object.h"

class PlacementPanel;

namespace Vorn::InputSystem {
class Joystick;
}

namespace Vorn::Managers {
class MenuManager;
}

namespace Vorn::Managers::Menu {

// The opponents' names in the results table.
inline constexpr std::array<const char*, 10> kRacerNicknames{"Blitz", "Nova", "Rook",  "Vega",  "Dash",
                                                             "Kilo",  "Jinx", "Orbit", "Pixel", "Zephyr"};

// Children of `root`, to be built before the panels so that every panel lies in front of them: the
// input area of the framework joystick (its graphics hidden) and the floating steering joystick, which
// becomes the menu manager's SteeringJoystick and starts the race with its first press of a level.
// Returns the framework joystick, the control for the input manager.
InputSystem::Joystick& BuildSteeringControls(engine::GameObject& root, MenuManager& menu);

// One row per driver of a race, the win and lose decorations and the names, inside the panel's
// safe-area region `content`. Nothing of the table takes touches, so it never keeps a touch from the
// buttons of the result panels, and it keeps clear of the win panel's title and button.
void BuildPlacementTable(::PlacementPanel& panel, engine::GameObject& content);

}  // namespace Vorn::Managers::Menu
