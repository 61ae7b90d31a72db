#pragma once
// PanelAnimator: the settings panel's animation states, "Open" and "Close" on layer 0. Opening pops the
// panel's content up from a smaller scale, closing shrinks it a little; both on unscaled time, since the
// game is paused while the panel is open.
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/sched/tween.h"

class PanelAnimator : public engine::Behaviour {
public:
    float duration = 0.3f;
    float closedScale = 0.85f;

    // Plays a state from `normalizedTime` (0 is its beginning); ArgumentError for a state or layer the
    // panel does not have.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    const std::string& CurrentState() const { return currentState_; }

private:
    std::string currentState_;
    engine::Tween stateTween_;
};
