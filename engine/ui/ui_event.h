#pragma once
// UIEvent: the listeners of a button's click, a slider's or toggle's change. Listeners are callbacks
// bound to their receiver (core/callback.h): one whose receiver is destroyed is dropped, never
// called. Listeners may be added and removed while the event is invoked; one added then waits for the
// next invoke, one removed is not called afterwards.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/callback.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = Callback<void(Args...)>;

    void AddListener(Listener listener) { entries_.push_back(Entry{std::move(listener), true}); }
    // A function that lives as long as `owner` (or for ever without one).
    void AddListener(std::function<void(Args...)> function, Object* owner = nullptr) {
        AddListener(Listener::Function(std::move(function), owner));
    }
    // Removes every entry equal to `listener` (the same member of the same receiver).
    void RemoveListener(const Listener& listener) {
        for (Entry& e : entries_) {
            if (e.live && e.listener == listener) e.live = false;
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (Entry& e : entries_) e.live = false;
        Compact();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += e.live && e.listener.IsAlive();
        return n;
    }

    void Invoke(Args... args) {
        ++invoking_;
        struct Done {
            UIEvent* self;
            ~Done() {
                --self->invoking_;
                self->Compact();
            }
        } done{this};
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].live) continue;
            if (!entries_[i].listener.IsAlive()) {
                entries_[i].live = false;
                continue;
            }
            Listener call = entries_[i].listener;  // the list may grow while it runs
            call(args...);
        }
    }

private:
    struct Entry {
        Listener listener;
        bool live = true;
    };
    void Compact() {
        if (invoking_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    }

    std::vector<Entry> entries_;
    int invoking_ = 0;
};

}  // namespace engine
