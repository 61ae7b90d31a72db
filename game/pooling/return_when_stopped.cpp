/*
 * Awake collects the particle systems once; OnEnable starts the first of them, Update polls until
 * none is running and then deactivates the object, and OnDisable resets them for the next use.
 */
#include "game/pooling/return_when_stopped.h"

#include "engine/core/game_object.h"

namespace Vorn::Managers::Pool {

void ReturnWhenStopped::Awake() {
    for (engine::ParticleSystem* system : GetComponentsInChildren<engine::ParticleSystem>(true)) {
        systems.emplace_back(system);
    }
}

void ReturnWhenStopped::OnEnable() {
    if (systems.empty()) return;
    engine::ParticleSystem* effect = systems.front().Get();
    if (effect && !effect->isPlaying()) effect->Play();
}

void ReturnWhenStopped::OnDisable() {
    // The next activation starts from nothing, not from what was left mid-flight.
    for (const auto& ref : systems) {
        if (engine::ParticleSystem* system = ref.Get()) {
            system->Stop(false);
            system->Clear(false);
        }
    }
}

void ReturnWhenStopped::Update() {
    for (const auto& ref : systems) {
        const engine::ParticleSystem* system = ref.Get();
        if (system && !system->isStopped()) return;
    }
    // Also reached at the first Update when no system was collected or all of them have been
    // destroyed.
    gameObject().SetActive(false);
}

}  // namespace Vorn::Managers::Pool
