#pragma once
// Delivering one pointer event to the handlers of an object, or of the nearest object above it that
// has one, as the event system and the selectables do.
//
//   GameObject* target = ExecuteEvents::ExecuteHierarchy<ExecuteEvents::PointerDown>(hit, data);
#include <array>
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ExecuteEvents {

#define VELLOX_POINTER_EVENT(Name, HandlerType, Method)                                      \
    struct Name {                                                                            \
        using Handler = HandlerType;                                                         \
        static constexpr const char* kName = #Method;                                        \
        static void Call(Handler& handler, PointerEventData& data) { handler.Method(data); } \
    }

VELLOX_POINTER_EVENT(PointerDown, IPointerDownHandler, OnPointerDown);
VELLOX_POINTER_EVENT(PointerUp, IPointerUpHandler, OnPointerUp);
VELLOX_POINTER_EVENT(PointerClick, IPointerClickHandler, OnPointerClick);
VELLOX_POINTER_EVENT(InitializePotentialDrag, IInitializePotentialDragHandler, OnInitializePotentialDrag);
VELLOX_POINTER_EVENT(BeginDrag, IBeginDragHandler, OnBeginDrag);
VELLOX_POINTER_EVENT(Drag, IDragHandler, OnDrag);
VELLOX_POINTER_EVENT(EndDrag, IEndDragHandler, OnEndDrag);

#undef VELLOX_POINTER_EVENT

// Handlers on one object beyond this many are not called.
inline constexpr size_t kMaxHandlersPerObject = 16;

template <class Event>
bool CanHandle(const GameObject& object) {
    for (size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        if (c.isActiveAndEnabled() && dynamic_cast<typename Event::Handler*>(&c)) return true;
    }
    return false;
}

// The object itself or the nearest one above it that handles the event; nullptr when none does.
template <class Event>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* go = start; go; go = go->parent()) {
        if (CanHandle<Event>(*go)) return go;
    }
    return nullptr;
}

// Calls every handler of the event on the object; false when it has none.
template <class Event>
bool Execute(GameObject* target, PointerEventData& data) {
    if (!target) return false;
    // Handlers may add or remove components of the object: they are chosen before any runs.
    std::array<Ref<Component>, kMaxHandlersPerObject> handlers;
    size_t count = 0;
    for (size_t i = 0; i < target->componentCount() && count < handlers.size(); ++i) {
        Component& c = target->GetComponentAt(i);
        if (c.isActiveAndEnabled() && dynamic_cast<typename Event::Handler*>(&c))
            handlers[count++] = Ref<Component>(c);
    }
    for (size_t i = 0; i < count; ++i) {
        Component* c = handlers[i].Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<typename Event::Handler*>(c);
        Lifecycle::Invoke(*c, Event::kName, [&] { Event::Call(*handler, data); });
    }
    return count > 0;
}

// Delivers the event to the nearest handler at or above `start` and returns its object.
template <class Event>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data) {
    GameObject* target = GetEventHandler<Event>(start);
    if (target) Execute<Event>(target, data);
    return target;
}

}  // namespace engine::ExecuteEvents
