#pragma once
// IncrementText: a text that counts from one number to another, shown between a fixed prefix and
// suffix. The count runs on unscaled time, so it also plays while the game is paused.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/sched/easing.h"
#include "engine/sched/tween.h"
#include "engine/ui/text.h"

class IncrementText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> myText;
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::OutQuad;
    std::string before;
    std::string after;
    engine::Tween incrementTween;

    // Stops a running count where it is and counts from `from` to `to`; each step shows the value
    // truncated toward zero.
    void SetValue(float from, float to);

private:
    void Show();

    float value_ = 0.0f;
    std::string shown_;  // kept so that a running count reuses its storage
};
