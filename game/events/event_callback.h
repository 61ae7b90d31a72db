#pragma once
// EventCallback: one registration kept for the sweep at level end: the event type and the listener.
#include "engine/core/callback.h"
#include "game/events/event_args.h"
#include "game/events/event_types.h"

namespace Vorn::Managers::Events {

class EventCallback {
public:
    EventCallback(EventTypes eventType, engine::Callback<void(EventArgs*)> callback)
        : eventType(eventType), callback(std::move(callback)) {}

    EventTypes eventType;
    engine::Callback<void(EventArgs*)> callback;
};

}  // namespace Vorn::Managers::Events
