#pragma once
// Advances every active particle system once per frame, after LateUpdate: whatever game code did this
// frame (in any Update or LateUpdate, in any component order) shows in this frame's particles, and the
// renderer finds all live systems here without walking the scenes.
#include <cstdint>
#include <vector>

#include "engine/core/application.h"

namespace engine {

class ParticleSystem;

class ParticleSimulation final : public ApplicationSystem {
public:
    ParticleSimulation();

    // The systems that are active and enabled, in the order they became so.
    const std::vector<ParticleSystem*>& systems() const { return systems_; }

    // Engine internals: a system joins on OnEnable and leaves on OnDisable.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

private:
    void Advance();

    std::vector<ParticleSystem*> systems_;
};

}  // namespace engine
