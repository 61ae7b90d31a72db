#pragma once
#include "engine/core/behaviour.h"

namespace Vorn::InputSystem {

// The base of the game's input controls: the active control is started by the input manager and can be
// switched on and off.
class InputControl : public engine::Behaviour {
public:
    virtual void Initialize() {}
    virtual void SetInput(bool enabled) { inputEnabled = enabled; }
    bool inputEnabled = false;
};

}  // namespace Vorn::InputSystem
