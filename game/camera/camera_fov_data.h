#pragma once
// CameraFovData: one layer of the director's field of view, with a weight that code or game events
// animate. FovEvent binds a game event to a weight animation of its layer.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/sched/easing.h"
#include "engine/sched/tween.h"
#include "game/events/event_types.h"

namespace Game {

class CameraMaster;

struct FovEvent {
    EventTypes targetEvent = EventTypes::LevelStart;
    float weight = 0.0f;    // the layer weight to go to
    float duration = 0.0f;  // seconds
    engine::Ease ease = engine::Ease::OutQuad;
};

class CameraFovData {
public:
    enum class FovMode : int32_t {
        Addition = 0,  // adds fieldOfView x weight on top
        Equal = 1,     // pulls the result toward fieldOfView by the weight
    };
    // Equal layers above this priority take no part.
    static constexpr int32_t kIgnoredPriority = 100000;

    // With its spaces removed, the name of a CameraFovs value when registerToEvent is set.
    std::string dataName;
    FovMode mode = FovMode::Addition;
    float fieldOfView = 0.0f;  // degrees
    int32_t priority = 0;
    float weight = 0.0f;  // 0..1 when set through SetFov
    bool registerToEvent = false;
    std::vector<FovEvent> targetEvents;
    engine::Tween _fovTween;

    // Binds the layer to its director (the layer must be one of master.fovs) and, with
    // registerToEvent, registers one auto-unregistered handler per entry of targetEvents. A dataName
    // that is no CameraFovs value is an ArgumentError.
    void Initialize(CameraMaster& master);
    // Stops the weight animation where it is and sets the weight at once.
    void SetFov(float targetWeight);
    // Stops the weight animation and animates the weight from where it is to clamp(targetWeight, 0, 1).
    // The layer must belong to a director (InvalidOperationError otherwise).
    void SetFov(float targetWeight, float duration, engine::Ease ease, std::function<void()> onComplete);

private:
    friend class CameraMaster;
    // Where the layer lives, so that a running animation never writes through a stale address.
    engine::Ref<CameraMaster> owner_;
    size_t index_ = 0;
};

}  // namespace Game
