#pragma once
// The toolkit scene: a small stage that shows the developers' and designers' components at work
// without a race around them. Opened with --scene Toolkit.
#include "engine/core/scene.h"

namespace game::content {

inline constexpr const char* kToolkitScene = "Toolkit";

// The stage: a car slid sideways by finger drags (MoveController) with a chase camera behind it, a
// label that keeps facing the camera, a star of the polygon triangulator, spinning, turning and
// bobbing props, the background colour cycling through a palette, and the overlay shown. Return
// raises the "finish" trigger (the car glides home, the camera swings aside) and again starts over;
// Space shakes the camera.
void BuildToolkitScene(engine::Scene& scene);

}  // namespace game::content
