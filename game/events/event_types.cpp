/*
 * Looks up an event type's member name, turning the empty result for an unknown value into an
 * error.
 */
#include "game/events/event_types.h"

#include <fmt/format.h>

#include "engine/core/errors.h"

std::string EventTypeName(EventTypes eventType) {
    std::string_view name = engine::EnumToName(eventType);
    if (name.empty()) throw engine::KeyError(fmt::format("no event type {}", static_cast<int32_t>(eventType)));
    return std::string(name);
}
