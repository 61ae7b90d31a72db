#pragma once
// The persistent menu canvas of the manager scene: the menu manager and every panel it owns, laid out
// for a portrait phone (1080 x 1920 reference), touch targets of at least 48 dp, interactive parts
// inside the safe area.
#include "engine/core/scene.h"

namespace Vorn::Managers {
class MenuManager;
}

namespace Vorn::Managers::Menu {

// The canvas and its panels as new roots of `scene`; returns the menu manager. An input manager already
// among the scene's roots gets the canvas's joystick as its control.
MenuManager& BuildMenuCanvas(engine::Scene& scene);

}  // namespace Vorn::Managers::Menu
