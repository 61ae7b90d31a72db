/*
 * Gathers an object's particle systems on first request and returns that same shared list
 * afterwards; an empty result is kept too.
 */
#include "game/vehicle/particle_group.h"

#include "engine/core/game_object.h"

const std::shared_ptr<ParticleGroup::ParticleSystems>& ParticleGroup::Systems() {
    if (!systems_) {
        systems_ = std::make_shared<ParticleSystems>();
        for (engine::ParticleSystem* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
            systems_->emplace_back(system);
        }
    }
    return systems_;
}
