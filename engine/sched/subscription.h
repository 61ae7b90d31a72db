#pragma once
// Subscription: the handle of a timer or stream made by Observable. Letting a Subscription go does
// not cancel anything: the work ends when it is disposed, when the owner it was added to ends, when a
// one-shot timer has fired, or when its callback throws.
#include "engine/sched/slot_pool.h"

namespace engine {

class Behaviour;
class Object;

class Subscription {
public:
    Subscription() = default;  // disposed
    Subscription(Subscription&& other) noexcept : id_(other.id_) { other.id_ = {}; }
    Subscription& operator=(Subscription&& other) noexcept {
        id_ = other.id_;
        if (this != &other) other.id_ = {};
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Safe at any time, also from inside this or any other callback; the callback is not called again.
    void Dispose();
    bool IsDisposed() const;

    // Ends the subscription once `owner` is disabled or destroyed (at once when it already is either).
    Subscription& AddTo(Behaviour& owner) &;
    Subscription AddTo(Behaviour& owner) &&;
    // Ends the subscription once `owner` is destroyed.
    Subscription& AddTo(Object& owner) &;
    Subscription AddTo(Object& owner) &&;

private:
    friend class Observable;
    explicit Subscription(detail::SlotId id) : id_(id) {}
    detail::SlotId id_;
};

}  // namespace engine
