/*
 * Turns the public start and stop calls into operations on a scheduler's coroutine runner.
 * Starting uses the current scheduler and throws when there is none. A handle instead looks its
 * scheduler up by the serial in its id, so it may outlive that scheduler and then reports not
 * running.
 */
#include "engine/sched/coroutines.h"

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/sched/coroutine_runner.h"
#include "engine/sched/scheduler.h"

namespace engine {

namespace {
// Find gives nullptr for serial 0 and for a destroyed scheduler, so callers test the result.
detail::CoroutineRunner* RunnerOf(detail::SlotId id) {
    Scheduler* scheduler = Scheduler::Find(id.scheduler);
    return scheduler ? &scheduler->coroutines() : nullptr;
}
}  // namespace

bool CoroutineHandle::IsRunning() const {
    detail::CoroutineRunner* runner = RunnerOf(id_);
    return runner && runner->IsRunning(id_);
}

void CoroutineHandle::Stop() const {
    if (detail::CoroutineRunner* runner = RunnerOf(id_)) runner->Stop(id_);
}

CoroutineHandle StartCoroutine(Behaviour& owner, Coroutine body) {
    Scheduler& scheduler = Scheduler::Current();
    if (!detail::CanOwnWork(owner)) {
        Log::Error(
            "Coroutine couldn't be started because the game object '{}' is inactive or its {} is disabled",
            owner.gameObject().name(), owner.TypeName());
        return CoroutineHandle();
    }
    return CoroutineHandle(scheduler.coroutines().Start(detail::LifetimeBinding::To(owner), std::move(body)));
}

CoroutineHandle StartCoroutine(Coroutine body) {
    return CoroutineHandle(
        Scheduler::Current().coroutines().Start(detail::LifetimeBinding(), std::move(body)));
}

void StopCoroutine(const CoroutineHandle& handle) { handle.Stop(); }

void StopAllCoroutines(Behaviour& owner) {
    // Reaches only the current scheduler and, unlike starting, does nothing when there is none.
    if (Scheduler* scheduler = Scheduler::CurrentOrNull()) scheduler->coroutines().StopAll(owner.Id());
}

}  // namespace engine
