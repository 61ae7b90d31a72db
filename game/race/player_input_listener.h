#pragma once
#include "engine/core/behaviour.h"
#include "game/core/initializable.h"

// Turns two quick presses into the double tap that fires NOS.
class PlayerInputListener : public engine::Behaviour, public IInitializable {
public:
    float doubleTapCheckTime = 0.3f;

    void Initialize() override {}
    void OnPointerDown();

protected:
    void Update() override;

private:
    float lastTime = -10.0f;
};
