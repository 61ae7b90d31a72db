/*
 * Switches the particle system of its own object on and off; Awake fetches it, and the other two
 * calls go through the checked reference.
 */
#include "game/vehicle/tire_smoke.h"

#include "engine/core/game_object.h"

namespace Torvik {

void TireSmoke::Awake() {
    smoke = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* system = smoke.Get()) system->Stop();
}

void TireSmoke::playSmoke() {
    engine::ParticleSystem& system = smoke.Checked();
    if (!system.isPlaying()) system.Play();
}

void TireSmoke::stopSmoke() { smoke.Checked().Stop(); }

}  // namespace Torvik
