#pragma once
// Searches through every loaded scene, in load order and then hierarchy order.
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_system.h"

namespace engine {

// The first component of type T on an active object (or on any object with includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Application* app = Application::Current();
    if (!app) return nullptr;
    for (Scene* scene : app->scenes().LoadedScenes()) {
        for (size_t i = 0; i < scene->rootCount(); ++i) {
            if (T* found = scene->GetRoot(i).template GetComponentInChildren<T>(includeInactive))
                return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Application* app = Application::Current();
    if (!app) return out;
    for (Scene* scene : app->scenes().LoadedScenes()) {
        for (size_t i = 0; i < scene->rootCount(); ++i) {
            scene->GetRoot(i).template CollectInChildren<T>(out, includeInactive);
        }
    }
    return out;
}

}  // namespace engine
