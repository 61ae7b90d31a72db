/*
 * Drives coroutines, timers and tweens from two calls per frame, and keeps the registry through
 * which handles find their scheduler by serial. Both phases share one busy flag, so neither can
 * start inside the other. The registry, serial counter and current pointer are static and
 * unlocked, so schedulers belong on one thread.
 */
#include "engine/sched/scheduler.h"

#include <algorithm>
#include <vector>

#include "engine/core/errors.h"
#include "engine/sched/coroutine_runner.h"
#include "engine/sched/timer_runner.h"
#include "engine/sched/tween_runner.h"

namespace engine {

namespace {
std::vector<Scheduler*>& LiveSchedulers() {
    static std::vector<Scheduler*> live;
    return live;
}
uint32_t NextSerial() {
    static uint32_t serial = 0;
    // After a wraparound 0 is skipped, because Find treats it as no scheduler.
    if (++serial == 0) serial = 1;
    return serial;
}

// Marks the scheduler busy for one phase; a phase started from inside another would resume work that
// is already on the stack.
class PhaseGuard {
public:
    // Throwing here means the destructor never runs for this guard, so the outer phase's flag
    // stays set.
    explicit PhaseGuard(bool& running) : running_(running) {
        if (running_) {
            throw InvalidOperationError(
                "the scheduler's frame phases cannot run from inside its own callbacks");
        }
        running_ = true;
    }
    ~PhaseGuard() { running_ = false; }
    PhaseGuard(const PhaseGuard&) = delete;
    PhaseGuard& operator=(const PhaseGuard&) = delete;

private:
    bool& running_;
};
}  // namespace

Scheduler::Scheduler() : Scheduler(EngineClock::Instance()) {}

Scheduler::Scheduler(const SchedulerClock& clock)
    : clock_(&clock),
      serial_(NextSerial()),
      coroutines_(std::make_unique<detail::CoroutineRunner>(*this)),
      timers_(std::make_unique<detail::TimerRunner>(*this)),
      tweens_(std::make_unique<detail::TweenRunner>(*this)) {
    // Registered last: if creating a runner throws, no dangling pointer is left in the list.
    LiveSchedulers().push_back(this);
}

Scheduler::~Scheduler() {
    // Work is cleared while the serial still resolves, so handles used by destructors during the
    // clearing find this scheduler.
    Clear();
    std::erase(LiveSchedulers(), this);
    if (current_ == this) current_ = nullptr;
}

void Scheduler::AfterUpdate() {
    PhaseGuard guard(running_);
    // Read once so that all three runners see the same frame time. If one throws, the later ones
    // are skipped, but the guard still resets the flag.
    const FrameTime now = clock_->Now();
    coroutines_->Update(now);
    timers_->UpdatePhase(now);
    tweens_->Update(now);
}

void Scheduler::AfterLateUpdate() {
    PhaseGuard guard(running_);
    timers_->LatePhase(clock_->Now());
}

void Scheduler::Clear() {
    coroutines_->Clear();
    timers_->Clear();
    tweens_->Clear();
}

void Scheduler::SetCurrent(Scheduler* scheduler) { current_ = scheduler; }

Scheduler& Scheduler::Current() {
    if (!current_) {
        throw InvalidOperationError(
            "no scheduler is running: coroutines, timers and tweens need a running Application");
    }
    return *current_;
}

Scheduler* Scheduler::Find(uint32_t serial) {
    if (serial == 0) return nullptr;
    // Shortcut that avoids searching the list for the current scheduler.
    if (current_ && current_->serial_ == serial) return current_;
    for (Scheduler* s : LiveSchedulers()) {
        if (s->serial_ == serial) return s;
    }
    return nullptr;
}

size_t Scheduler::RunningCoroutineCount() const { return coroutines_->RunningCount(); }
size_t Scheduler::ActiveSubscriptionCount() const { return timers_->ActiveCount(); }
size_t Scheduler::ActiveTweenCount() const { return tweens_->ActiveCount(); }

}  // namespace engine
