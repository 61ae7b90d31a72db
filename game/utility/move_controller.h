#pragma once
// Slides its object left and right inside a band of ±2.5 units by horizontal finger drags, and glides it
// back to its parent's origin once the run is over (FinishStart). It runs on its own once active; the
// event handlers have the bus's listener shape so a level can bind them to its events.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "engine/input/touch_gestures.h"
#include "game/events/event_args.h"

namespace engine {
class Transform;
}

class MoveController : public engine::Behaviour {
public:
    static constexpr float kBand = 2.5f;

    float sensivity = 11.0f;
    // Every finger that did not start over the user interface.
    engine::FingerFilter Use;
    engine::Vec2 screenDelta{0.0f};
    std::vector<engine::Finger> fingers;
    float clampedX = 0.0f;
    engine::Vec3 targetPosition{0.0f};
    bool startGame = false;
    bool finalActionStart = false;

    void StartGame(Vorn::Managers::Events::EventArgs* args);
    void FinishStart(Vorn::Managers::Events::EventArgs* args);

    // Turns `targetTransform` part of the way (2.5 per second of game time) toward looking at
    // `lookPosition`.
    static void LookTarget(engine::Transform& targetTransform, const engine::Vec3& lookPosition);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Move();

    engine::TouchGestures* gestures_ = nullptr;  // the application's, which outlives every scene
};
