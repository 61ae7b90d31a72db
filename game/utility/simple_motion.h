#pragma once
// Small motions that designers put on decorative and helper objects: a constant spin, a looping eased
// turn between two angles, a looping eased back-and-forth between two positions, and a designer-bound
// event raised on request. Nothing else in the game calls them; scenes and templates use them.
#include "engine/core/behaviour.h"
#include "engine/core/math/curve.h"
#include "engine/core/math/types.h"
#include "engine/sched/subscription.h"
#include "engine/ui/ui_event.h"

namespace Vorn::Utility {

// Turns its object about its own axes at `rotationSpeed` degrees per second of game time.
class SimpleRotator : public engine::Behaviour {
public:
    engine::Vec3 rotationSpeed{0.0f};

protected:
    void Update() override;
};

// Raises the designer-bound `myEvent` when asked.
class VornEventTrigger : public engine::Behaviour {
public:
    engine::UIEvent<> myEvent;

    void Raise() { myEvent.Invoke(); }
};

}  // namespace Vorn::Utility

// Loops its object's local rotation from `from` to `to` (Euler degrees) `speed` times a second, weighted
// by `ease`; `offset` seconds shift its phase on the shared game clock. Starts again on every enable.
class RotateAnimation : public engine::Behaviour {
public:
    float speed = 0.0f;
    float offset = 0.0f;
    engine::Vec3 from{0.0f};
    engine::Vec3 to{0.0f};
    engine::AnimationCurve ease;
    engine::Subscription updater;

    // The rotation for a game time, as a frame applies it.
    engine::Quat RotationAt(double gameTime) const;

protected:
    void OnEnable() override;

private:
    void Apply();
};

// Moves its object's local position from `startPos` to `endPos` and back, weighted by `ease`, once
// every 2 / `speed` seconds of game time. It runs from its first frame until it is first disabled, and
// then stays where it stopped for good.
class SineMoveAnimation : public engine::Behaviour {
public:
    float speed = 0.0f;
    engine::Vec3 startPos{0.0f};
    engine::Vec3 endPos{0.0f};
    engine::AnimationCurve ease;
    engine::Subscription updater;

    // The local position for a game time, as a frame applies it.
    engine::Vec3 PositionAt(double gameTime) const;

protected:
    void Start() override;

private:
    void Apply();
};
