#pragma once
// VornButton: the framework's press feedback, a short punch of the button's scale on unscaled time.
// Designers connect the button's click to OnClick().
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/sched/tween.h"

class VornButton : public engine::Behaviour {
public:
    float punch = 0.1f;
    float duration = 0.3f;
    int32_t vibrato = 6;
    engine::Tween punchTween;

    void OnClick();
    // A punch still running ends in its final state first, so quick taps never leave the scale drifted.
    void Punch();
};
