#pragma once
// ReturnWhenStopped: for a pooled one-off effect. Each time its copy is activated the effect plays, and
// once the effect and every effect below it have stopped and have no particles left the copy deactivates
// itself, which sends it back to the pool when its kind returns on deactivation.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

namespace Vorn::Managers::Pool {

class ReturnWhenStopped : public engine::Behaviour {
protected:
    // Put it after the effect's particle system: a system that plays on its own when enabled is not
    // started twice.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<engine::Ref<engine::ParticleSystem>> systems;
};

}  // namespace Vorn::Managers::Pool
