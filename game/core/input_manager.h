#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/input/input_control.h"

namespace Vorn::Managers {

// Holds the active input control and switches it on at boot.
class InputManager : public engine::Behaviour {
public:
    engine::Ref<Vorn::InputSystem::InputControl> controlSystem;

    void Initialize() {
        controlSystem.Checked().Initialize();
        controlSystem.Checked().SetInput(true);
    }
};

// Placeholders of the framework that the game carries without behaviour.
class MobileInputManager : public engine::Behaviour {};

class UtilityManager {
public:
    void Initialize() {}
};

}  // namespace Vorn::Managers
