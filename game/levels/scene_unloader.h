#pragma once
#include "engine/core/behaviour.h"

namespace Vorn::Managers::Scene {

// The boot scene's one job: clear away every scene but the manager scene, bring the manager scene
// when it is missing, and then take the boot scene itself away.
class SceneUnloader : public engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace Vorn::Managers::Scene
