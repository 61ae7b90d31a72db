#pragma once
// PhysicsBoundsView: while enabled, a see-through box over the world bounds of every enabled collider
// (triggers yellow, the rest cyan), kept in step with the physics every frame, for a developer to see
// what touches what. Disabled it hides its boxes and does nothing.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace Vorn::Utility::Debugger {

class PhysicsBoundsView : public engine::Behaviour {
public:
    // Boxes shown in the last frame.
    int shownCount() const { return shown_; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::MeshRenderer& Box(size_t index);

    engine::MaterialRef solid_;
    engine::MaterialRef trigger_;
    std::vector<engine::Ref<engine::MeshRenderer>> boxes_;
    int shown_ = 0;
};

}  // namespace Vorn::Utility::Debugger
