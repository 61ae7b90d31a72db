/*
 * Turns calls on a subscription handle into calls on the timer runner of the scheduler that made
 * it. The scheduler is looked up by serial each time, so a handle that outlives it does nothing
 * and reads as disposed.
 */
#include "engine/sched/subscription.h"

#include "engine/core/behaviour.h"
#include "engine/sched/lifetime_binding.h"
#include "engine/sched/scheduler.h"
#include "engine/sched/timer_runner.h"

namespace engine {

namespace {
detail::TimerRunner* RunnerOf(detail::SlotId id) {
    Scheduler* scheduler = Scheduler::Find(id.scheduler);
    return scheduler ? &scheduler->timers() : nullptr;
}
}  // namespace

void Subscription::Dispose() {
    if (detail::TimerRunner* runner = RunnerOf(id_)) runner->Dispose(id_);
}

bool Subscription::IsDisposed() const {
    detail::TimerRunner* runner = RunnerOf(id_);
    return !runner || !runner->IsActive(id_);
}

Subscription& Subscription::AddTo(Behaviour& owner) & {
    if (detail::TimerRunner* runner = RunnerOf(id_)) runner->Bind(id_, detail::LifetimeBinding::To(owner));
    return *this;
}

Subscription Subscription::AddTo(Behaviour& owner) && {
    // Here *this is an lvalue, so this picks the & overload, not itself. Returning by value keeps
    // a chained temporary from leaving a dangling reference.
    AddTo(owner);
    return std::move(*this);
}

Subscription& Subscription::AddTo(Object& owner) & {
    if (detail::TimerRunner* runner = RunnerOf(id_)) {
        runner->Bind(id_, detail::LifetimeBinding::ToObject(owner));
    }
    return *this;
}

Subscription Subscription::AddTo(Object& owner) && {
    AddTo(owner);
    return std::move(*this);
}

}  // namespace engine
