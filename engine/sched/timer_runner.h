#pragma once
// The scheduler's timer part: one-shot timers, intervals and per-frame streams, in creation order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/sched/lifetime_binding.h"
#include "engine/sched/scheduler_clock.h"
#include "engine/sched/slot_pool.h"

namespace engine {
class Scheduler;
namespace detail {

enum class TimerKind : uint8_t { Timer, Interval, EveryUpdate, EveryLateUpdate, TimerFrames };

struct TimerRecord {
    std::function<void(int64_t)> callback;
    LifetimeBinding owner;
    double due = 0.0;
    double period = 0.0;
    int64_t count = 0;
    int createdFrame = 0;
    int dueFrame = 0;
    TimerKind kind = TimerKind::Timer;
    bool unscaled = false;
    bool live = false;
};

class TimerRunner {
public:
    explicit TimerRunner(Scheduler& scheduler);
    TimerRunner(const TimerRunner&) = delete;
    TimerRunner& operator=(const TimerRunner&) = delete;

    SlotId Add(TimerKind kind, double seconds, int frames, bool unscaled,
               std::function<void(int64_t)> callback);
    bool IsActive(SlotId id) const;
    void Dispose(SlotId id);
    void Bind(SlotId id, LifetimeBinding owner);

    void UpdatePhase(const FrameTime& now);
    void LatePhase(const FrameTime& now);
    void Clear();
    size_t ActiveCount() const { return active_; }

private:
    void RunList(std::vector<uint32_t>& list, bool& dirty, const FrameTime& now);
    bool Due(TimerRecord& record, const FrameTime& now) const;
    void Fire(uint32_t index, const FrameTime& now);
    void End(uint32_t index);
    void Sweep(std::vector<uint32_t>& list, bool& dirty);

    Scheduler& scheduler_;
    SlotPool<TimerRecord> pool_;
    std::vector<uint32_t> update_;  // fired after Update
    std::vector<uint32_t> late_;    // fired after LateUpdate
    std::vector<uint32_t> dead_;    // scratch of Sweep
    size_t active_ = 0;
    int running_ = 0;  // phases on the stack; records are released only outside them
    bool sweeping_ = false;
    bool updateDirty_ = false;  // a record of that list ended since its last sweep
    bool lateDirty_ = false;
};

}  // namespace detail
}  // namespace engine
