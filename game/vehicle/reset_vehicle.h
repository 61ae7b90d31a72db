#pragma once
// ResetVehicle: puts a car that has rolled or stuck back on its wheels. R lifts it by a unit and
// stands it upright facing the world's forward axis; Quit and ResetScene are for designer-bound
// controls.
#include "engine/core/behaviour.h"

namespace Torvik {

class ResetVehicle : public engine::Behaviour {
public:
    static constexpr float kLift = 1.0f;

    void resetVehicle();
    void Quit();
    // Loads the active scene again by its name.
    void ResetScene();

protected:
    void Update() override;
};

}  // namespace Torvik
