#pragma once
// Scene-wide render settings, read and written on the active scene.
#include "engine/render/material.h"

namespace engine {

class RenderSettings {
public:
    // The active scene's sky, or nullptr when there is no active scene or it has none.
    static MaterialRef skybox();
    // Sets the active scene's sky; ignored (with a warning) when no scene is active.
    static void SetSkybox(MaterialRef material);
};

}  // namespace engine
