/*
 * Translates each kind of stream into one entry in the current scheduler's timer runner and wraps
 * the result in a Subscription. All of them throw when no scheduler is current. Arguments that a
 * kind has no use for are passed as 0 or false.
 */
#include "engine/sched/observable.h"

#include "engine/core/errors.h"
#include "engine/sched/scheduler.h"
#include "engine/sched/timer_runner.h"

namespace engine {

using detail::TimerKind;

Subscription Observable::Timer(float seconds, Callback callback, bool unscaled) {
    return Subscription(
        Scheduler::Current().timers().Add(TimerKind::Timer, seconds, 0, unscaled, std::move(callback)));
}

Subscription Observable::Interval(float period, Callback callback, bool unscaled) {
    return Subscription(
        Scheduler::Current().timers().Add(TimerKind::Interval, period, 0, unscaled, std::move(callback)));
}

Subscription Observable::EveryUpdate(Callback callback) {
    return Subscription(
        Scheduler::Current().timers().Add(TimerKind::EveryUpdate, 0.0, 0, false, std::move(callback)));
}

Subscription Observable::EveryLateUpdate(Callback callback) {
    return Subscription(
        Scheduler::Current().timers().Add(TimerKind::EveryLateUpdate, 0.0, 0, false, std::move(callback)));
}

Subscription Observable::TimerFrames(int frames, Callback callback) {
    // Checked before the scheduler is looked up, so a negative count is reported as such even when
    // none is running. Zero is accepted.
    if (frames < 0) throw ArgumentError("Observable.TimerFrames needs a frame count of 0 or more");
    return Subscription(
        Scheduler::Current().timers().Add(TimerKind::TimerFrames, 0.0, frames, false, std::move(callback)));
}

}  // namespace engine
