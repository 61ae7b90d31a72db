#pragma once
// Scheduler: runs the work that waits on the frame loop — coroutines, reactive timers and per-frame
// streams, tweens. The frame loop owns one and calls AfterUpdate after every behaviour's Update and
// AfterLateUpdate after every LateUpdate. The entry points (StartCoroutine, Observable, Tweens) use
// the current scheduler.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/sched/scheduler_clock.h"

namespace engine {

namespace detail {
class CoroutineRunner;
class TimerRunner;
class TweenRunner;
}  // namespace detail

class Scheduler {
public:
    // Reads the engine's Time.
    Scheduler();
    // Reads `clock`, which must outlive the scheduler.
    explicit Scheduler(const SchedulerClock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Resumes coroutines whose wait is over, fires due timers, intervals and per-frame streams, then
    // advances tweens.
    void AfterUpdate();
    // Fires the after-update streams.
    void AfterLateUpdate();
    // Ends everything without calling any callback (shutdown).
    void Clear();

    FrameTime Now() const { return clock_->Now(); }

    static void SetCurrent(Scheduler* scheduler);
    // The current scheduler; InvalidOperationError when there is none.
    static Scheduler& Current();
    static Scheduler* CurrentOrNull() { return current_; }
    // The live scheduler with this serial number, or nullptr (handles use it to outlive schedulers).
    static Scheduler* Find(uint32_t serial);
    uint32_t serial() const { return serial_; }

    size_t RunningCoroutineCount() const;
    size_t ActiveSubscriptionCount() const;
    size_t ActiveTweenCount() const;

    detail::CoroutineRunner& coroutines() { return *coroutines_; }
    detail::TimerRunner& timers() { return *timers_; }
    detail::TweenRunner& tweens() { return *tweens_; }

private:
    static inline Scheduler* current_ = nullptr;

    const SchedulerClock* clock_;
    uint32_t serial_;
    bool running_ = false;
    std::unique_ptr<detail::CoroutineRunner> coroutines_;
    std::unique_ptr<detail::TimerRunner> timers_;
    std::unique_ptr<detail::TweenRunner> tweens_;
};

}  // namespace engine
