#pragma once
// TireSmoke: the smoke of one sliding wheel, on the object of its particle system.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

namespace Torvik {

class TireSmoke : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> smoke;

    // A wheel asks for smoke on every step it slides; a system already playing keeps going.
    void playSmoke();
    // The puffs already out drift on.
    void stopSmoke();

protected:
    // Takes the particle system of its object and keeps it quiet until a wheel slides.
    void Awake() override;
};

}  // namespace Torvik
