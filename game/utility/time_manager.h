#pragma once
// TimeManager: sets the game's time scale, at once or eased over real time, and always scales the
// physics step with it so that physics keeps its resolution per unit of game time. Pausing is a
// scale of 0, which also stops the physics steps.
#include <cstdint>

#include "engine/sched/easing.h"
#include "engine/sched/tween.h"

class TimeManager {
public:
    // The physics step at time scale 1, in seconds.
    static constexpr float fixedDeltaTime = 0.01f;

    // Stops any eased change where it is, then sets the scale. A scale outside 0..100 is an
    // ArgumentError and changes nothing.
    static void SetTime(float timeScale);
    // Stops any eased change where it is, then eases the scale from its current value to `timeScale`
    // over `duration` seconds of real time, so that it also runs while the game is paused. A scale
    // outside 0..100 or a negative duration is an ArgumentError and changes nothing.
    static void SetTime(float timeScale, float duration, engine::Ease ease);

    // Full speed at once, with the step that goes with it, so that no slow motion outlives the moment
    // it was made for. A pause (a change to 0, done or under way) is left alone: whoever paused brings
    // the game back. Nothing happens when the game already runs at full speed.
    static void EndSlowMotion();

    // The last eased change; it stays here after it has completed.
    static const engine::Tween& TimeTween() { return timeTween; }
    // The scale the latest change goes to; 1 before any change.
    static float TargetScale() { return targetScale; }
    // Counts the accepted changes. A part that changed the scale is still the one in charge of it
    // while this count has not moved since.
    static uint64_t Changes() { return changes; }

private:
    static void Apply(float timeScale);
    static void Accept(float timeScale);

    static inline engine::Tween timeTween;
    static inline float targetScale = 1.0f;
    static inline uint64_t changes = 0;
};
