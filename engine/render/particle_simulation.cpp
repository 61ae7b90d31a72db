#include "engine/render/particle_simulation.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/particle_system.h"

namespace engine {

ParticleSimulation::ParticleSimulation() {
    // A race of a hundred cars enables about 610 systems (six to a car, and the track's): room for all
    // of them, so that the first nitro of the hundredth car does not grow the list mid-race.
    systems_.reserve(1024);
    Application::Checked().AddHook(
        FramePhase::AfterLateUpdate, [this] { Advance(); }, "ParticleSimulation");
}

void ParticleSimulation::Add(ParticleSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void ParticleSimulation::Remove(ParticleSystem& system) { std::erase(systems_, &system); }

void ParticleSimulation::Advance() {
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    // Simulating never enables or disables anything, so the list holds still during the pass.
    for (ParticleSystem* system : systems_) system->Simulate(dt);
}

}  // namespace engine
