#pragma once
// What a frame is drawn from: the view of Camera::main() and the light of the scene (its last enabled
// SceneLighting, else defaults taken from the sky), and the sky's two colours.
#include "engine/core/math/color.h"
#include "engine/render/gl/frame_view.h"

namespace engine {

struct SkyColors {
    Color top;
    Color bottom;
};

// The active scene's sky: its "_TopColor" and "_BottomColor", its "_Color" for both when it has no
// gradient, else kDefaultSkyColor.
SkyColors ResolveSkyColors();

// The view of the main camera for a target of width × height pixels (hasCamera false without one),
// with the lighting in force.
FrameView MakeFrameView(int width, int height);

// Light for a scene that sets none: a sun high behind the camera's left, ambient from the sky's
// colours and fog toward its horizon.
FrameLighting DefaultLighting(const SkyColors& sky, const FrameView& view);

}  // namespace engine
