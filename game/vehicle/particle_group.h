#pragma once
// ParticleGroup: every particle system of an effect, collected once when the effect is made, so that
// whoever plays the effect later (the sparks of a contact) finds them without a search or an allocation.
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

class ParticleGroup : public engine::Behaviour {
public:
    using ParticleSystems = std::vector<engine::Ref<engine::ParticleSystem>>;

    // The systems on this object and below it, in hierarchy order; collected on first use if the
    // object has not awoken yet.
    const std::shared_ptr<ParticleSystems>& Systems();

protected:
    void Awake() override { Systems(); }

private:
    std::shared_ptr<ParticleSystems> systems_;
};
