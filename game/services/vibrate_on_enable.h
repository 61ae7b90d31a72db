#pragma once
// VibrateOnEnable: a medium impact every time its object is shown, the first time included.
#include "engine/core/behaviour.h"

class VibrateOnEnable : public engine::Behaviour {
protected:
    void OnEnable() override;
};
