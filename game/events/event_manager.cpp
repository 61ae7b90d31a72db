/*
 * Delivers raised events to listeners through shared lists that are replaced, not edited.
 * Registering and unregistering build a new list and store it, either in the table or in the
 * separate fast list, while a raise holds on to the list it started with. Registrations marked for
 * automatic removal are also recorded, and the sweep at level finish or restart uses those records
 * to take them out. Initialize must run before the table is used.
 */
#include "game/events/event_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "game/events/event_holder.h"
#include "game/events/vector3_args.h"

namespace Vorn::Managers::Events {

namespace {

using SimpleCallback = EventManager::SimpleCallback;
using ListenerList = EventManager::ListenerList;
using CallbackVector = std::vector<SimpleCallback>;

// Copies the whole list, because a raise in progress may still be walking the old one.
ListenerList With(const ListenerList& list, const SimpleCallback& callback) {
    auto next = std::make_shared<CallbackVector>();
    next->reserve(list->size() + 1);
    next->assign(list->begin(), list->end());
    next->push_back(callback);
    return next;
}

// The list less its most recently added entry equal to `callback`; the list itself when there is none.
ListenerList Without(const ListenerList& list, const SimpleCallback& callback) {
    auto found = std::find(list->rbegin(), list->rend(), callback);
    if (found == list->rend()) return list;
    // A reverse iterator's base() lies one past its element, so it is advanced first to make
    // base() point at the match. In [A, B, A], removing A gives index 2 and leaves [A, B].
    auto skipped = std::next(found).base();
    auto next = std::make_shared<CallbackVector>();
    next->reserve(list->size() - 1);
    next->insert(next->end(), list->begin(), skipped);
    next->insert(next->end(), std::next(skipped), list->end());
    return next;
}

// A level object that registered without automatic removal dies with its level; its entries go at the
// first raise that meets them.
ListenerList WithoutDead(const ListenerList& list) {
    auto next = std::make_shared<CallbackVector>();
    next->reserve(list->size());
    std::copy_if(list->begin(), list->end(), std::back_inserter(*next),
                 [](const SimpleCallback& callback) { return callback.IsAlive(); });
    if (next->size() == list->size()) return list;
    return next;
}

// Calls every living listener in order; answers whether a dead one was passed over.
bool Run(const CallbackVector& listeners, EventArgs* args) {
    bool sawDead = false;
    for (const SimpleCallback& callback : listeners) {
        // Checked right before each call, so a listener whose receiver was destroyed by an earlier
        // listener in the same run is skipped.
        if (!callback.IsAlive()) {
            sawDead = true;
            continue;
        }
        callback(args);
    }
    return sawDead;
}

}  // namespace

// The fast list starts empty rather than null, so it can be used even before Initialize; the table
// cannot.
EventManager::EventManager() : onStationary(EventHolder<EventArgs>().OnEvent) {}

void EventManager::Initialize() {
    events.clear();
    events.reserve(kEventTypeCount);
    for (int32_t i = 0; i < kEventTypeCount; ++i) events.push_back(EventHolder<EventArgs>().OnEvent);
    // From here on the fast list and the table's OnStationary entry change independently.
    onStationary = events[EntryIndex(EventTypes::OnStationary)];
    // Registered without automatic removal, since otherwise the first sweep would remove the sweep
    // itself and later level ends would clear nothing.
    Register(EventTypes::LevelFinish, SimpleCallback(this, &EventManager::AutoUnregister), false);
    Register(EventTypes::LevelRestart, SimpleCallback(this, &EventManager::AutoUnregister), false);
}

size_t EventManager::EntryIndex(EventTypes eventType) const {
    auto value = static_cast<int32_t>(eventType);
    // The sign is tested before the cast, which would turn a negative value into a huge index.
    // Before Initialize the table is empty, so every event type ends in the error.
    if (value < 0 || size_t(value) >= events.size())
        throw engine::KeyError(fmt::format("the event manager has no listener list for event type {}", value));
    return size_t(value);
}

void EventManager::Register(EventTypes eventType, SimpleCallback callback, bool autoUnregister) {
    ListenerList& list = events[EntryIndex(eventType)];
    if (callback.IsBound()) list = With(list, callback);
    // The callback is moved only here, after With() has copied it into the list. An unbound
    // callback is not listed but still leaves a record when autoUnregister is set.
    if (autoUnregister) autoUnregisterEvents.emplace_back(eventType, std::move(callback));
}

void EventManager::Unregister(EventTypes eventType, const SimpleCallback& callback) {
    ListenerList& list = events[EntryIndex(eventType)];
    list = Without(list, callback);
}

void EventManager::InvokeEvent(EventTypes eventType, EventArgs* eventArgs) {
    size_t index = EntryIndex(eventType);
    if (raiseObserver) raiseObserver(eventType, eventArgs);
    // Our own reference keeps the list whole while listeners replace the stored one.
    ListenerList running = events[index];
    if (running->empty()) return;
    // Prunes the list stored now, not the one that ran, so registrations made by listeners during
    // the run are kept. If a listener throws, this step is not reached and dead entries wait for a
    // later raise.
    if (Run(*running, eventArgs)) events[index] = WithoutDead(events[index]);
}

void EventManager::AutoUnregister(EventArgs*) {
    // Runs as a listener inside the level-end raise. That raise holds its own list, so listeners
    // removed here from the same event still get called this one last time.
    for (const EventCallback& record : autoUnregisterEvents) Unregister(record.eventType, record.callback);
    for (const EventCallback& record : fastEvents) onStationary = Without(onStationary, record.callback);
    autoUnregisterEvents.clear();
}

void EventManager::RegisterOnStationary(SimpleCallback callback, bool autoUnregister) {
    if (callback.IsBound()) onStationary = With(onStationary, callback);
    if (autoUnregister) fastEvents.emplace_back(EventTypes::OnStationary, std::move(callback));
}

void EventManager::UnregisterOnStationary(const SimpleCallback& callback) {
    onStationary = Without(onStationary, callback);
    // The oldest record goes, whichever callback it holds: records are counted, not matched.
    auto record = std::find_if(fastEvents.begin(), fastEvents.end(), [](const EventCallback& r) {
        return r.eventType == EventTypes::OnStationary;
    });
    if (record != fastEvents.end()) fastEvents.erase(record);
}

void EventManager::RunOnStationary(Vector3Args* args) {
    if (raiseObserver) raiseObserver(EventTypes::OnStationary, args);
    ListenerList running = onStationary;
    if (running->empty()) return;
    // As in InvokeEvent, the current list is pruned, so changes made to the fast list during the
    // run survive.
    if (Run(*running, args)) onStationary = WithoutDead(onStationary);
}

EventManager::ListenerList EventManager::Listeners(EventTypes eventType) const {
    // Returns a shared reference to the current list; later registrations replace the stored list
    // and do not show in the one returned.
    return events[EntryIndex(eventType)];
}

void EventManager::SetRaiseObserver(RaiseObserver observer) { raiseObserver = std::move(observer); }

}  // namespace Vorn::Managers::Events
