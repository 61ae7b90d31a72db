/*
 * Turns a camera's scene data into event subscriptions, one binding per listed event, owned by the
 * director.
 */
#include "game/camera/camera_state.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/errors.h"
#include "game/camera/camera_event_binding.h"
#include "game/camera/camera_master.h"
#include "game/camera/data_names.h"

namespace Game {

void CameraState::Initialize(CameraMaster& master) {
    // Returning before the parse lets cameras without events carry names that match no enumerator.
    if (!registerToEvent) return;
    const CameraStates state = ParseDataName<CameraStates>(name, "camera state");
    for (EventTypes eventType : targetEvents)
        master.RegisterEventHandler(eventType, std::make_unique<CameraEventBinding>(master, state));
}

}  // namespace Game
