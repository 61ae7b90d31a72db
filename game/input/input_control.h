#pragma once
// InputControl: the base of the game's input controls. The input manager holds one, initialises it once
// at boot and switches its pointer input on; what a control makes of presses and drags is its own.
#include "engine/core/behaviour.h"

namespace Vorn::InputSystem {

class InputControl : public engine::Behaviour {
public:
    // Prepares the control; the base has nothing to prepare.
    virtual void Initialize() {}
    // Lets the control receive pointer input or not; the base receives none.
    virtual void SetInput(bool /*enabled*/) {}
};

}  // namespace Vorn::InputSystem
