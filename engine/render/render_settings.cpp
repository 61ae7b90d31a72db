/*
 * Forwards the skybox getter and setter to whichever scene is active at the moment of the call;
 * nothing is stored here, so switching scenes changes what is read.
 */
#include "engine/render/render_settings.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

namespace engine {

MaterialRef RenderSettings::skybox() {
    Scene* scene = SceneManager::GetActiveScene().Get();
    return scene ? scene->skybox : nullptr;
}

void RenderSettings::SetSkybox(MaterialRef material) {
    Scene* scene = SceneManager::GetActiveScene().Get();
    if (!scene) {
        Log::Warning("RenderSettings: no active scene to set the skybox on");
        return;
    }
    scene->skybox = std::move(material);
}

}  // namespace engine
