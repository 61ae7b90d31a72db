#pragma once
// The race display of a level: a screen-space canvas beneath the menu canvas with the level label, the
// progress in percent, the speed, the place and the NOS gauge, laid out for a portrait phone inside the
// safe area. Nothing on it takes touches: the whole screen stays the player's to drive with.
#include "engine/core/game_object.h"

namespace game::content {

// Sorted beneath the menu canvas, so the loading screen and the result panels cover the display.
inline constexpr int kRaceDisplaySortingOrder = 5;

// Builds the display as a new child of the level's root (which must sit at the world origin, unrotated
// and unscaled: a screen-space canvas's world space is the screen) and returns the canvas object. Its
// PlayerRaceInfoUI is initialised by the level's initialisation pass, after the level's references.
engine::GameObject& BuildRaceDisplay(engine::GameObject& levelRoot);

}  // namespace game::content
