#pragma once
// CameraState: one of the director's virtual cameras, optionally made live by game events.
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "game/events/event_types.h"

namespace Game {

class CameraMaster;

class CameraState {
public:
    // With its spaces removed, the name of a CameraStates value when registerToEvent is set.
    std::string name;
    engine::Ref<engine::VirtualCamera> camera;
    bool registerToEvent = false;
    std::vector<EventTypes> targetEvents;

    // With registerToEvent: every event of targetEvents makes this camera live (closing the last
    // one), until the bus drops auto-unregistered listeners. A name that is no CameraStates value
    // is an ArgumentError.
    void Initialize(CameraMaster& master);
};

}  // namespace Game
