#pragma once
// EventManager: the game's publish/subscribe bus. Parts register listeners per event type and raise an
// event type with an argument record. Listener lists are immutable values: registering or unregistering
// stores a new list, and a raise runs the list it took at its start, so changes made by listeners show
// from the next raise on. Raising does not allocate, except to drop listeners whose receiver has been
// destroyed. OnStationary, raised on every drag movement, has a fast list of its own beside the table.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/callback.h"
#include "game/events/event_args.h"
#include "game/events/event_callback.h"
#include "game/events/event_types.h"

namespace Vorn::Managers::Events {

class Vector3Args;

class EventManager {
public:
    using SimpleCallback = engine::Callback<void(EventArgs*)>;
    using ListenerList = std::shared_ptr<const std::vector<SimpleCallback>>;
    // Sees every raise before its listeners run, also when there are none.
    using RaiseObserver = std::function<void(EventTypes, const EventArgs*)>;

    EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Gives every event type its empty list and makes the level-end sweep the first listener of
    // LevelFinish and LevelRestart. Called once, before any other part registers.
    void Initialize();

    // Appends the callback to the event's list (a none callback leaves it); a callback may stand in it
    // more than once. With autoUnregister the registration is dropped at the next level end.
    void Register(EventTypes eventType, SimpleCallback callback, bool autoUnregister);
    // Removes the most recently added equal entry; nothing when there is none. A sweep record stays.
    void Unregister(EventTypes eventType, const SimpleCallback& callback);
    // Calls the listeners in registration order with the same record (which may be none). A listener's
    // error stops the run and reaches the caller; the lists stay as they were.
    void InvokeEvent(EventTypes eventType, EventArgs* eventArgs);
    // The level-end sweep (a listener of LevelFinish and LevelRestart); `args` is ignored.
    void AutoUnregister(EventArgs* args);

    // The fast OnStationary list, separate from the table's OnStationary entry.
    void RegisterOnStationary(SimpleCallback callback, bool autoUnregister);
    void UnregisterOnStationary(const SimpleCallback& callback);
    void RunOnStationary(Vector3Args* args);

    // The current list of an event type.
    ListenerList Listeners(EventTypes eventType) const;
    const ListenerList& OnStationaryListeners() const { return onStationary; }
    // Registrations the next sweep drops.
    const std::vector<EventCallback>& AutoUnregisterEvents() const { return autoUnregisterEvents; }
    // Auto-unregister records of the fast list; every sweep removes them again.
    const std::vector<EventCallback>& FastEvents() const { return fastEvents; }

    // One observer for the whole process (the event log); an empty one turns it off.
    static void SetRaiseObserver(RaiseObserver observer);

private:
    size_t EntryIndex(EventTypes eventType) const;

    std::vector<EventCallback> autoUnregisterEvents;
    std::vector<EventCallback> fastEvents;
    std::vector<ListenerList> events;  // indexed by event type value; filled by Initialize
    ListenerList onStationary;

    static inline RaiseObserver raiseObserver;
};

}  // namespace Vorn::Managers::Events
