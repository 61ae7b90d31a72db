#pragma once
// The scheduler's coroutine part: every running coroutine, in start order, with what it waits for.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sched/coroutine.h"
#include "engine/sched/lifetime_binding.h"
#include "engine/sched/scheduler_clock.h"
#include "engine/sched/slot_pool.h"

namespace engine {
class Scheduler;
namespace detail {

class CoroutineRunner;

struct CoroutineRecord {
    CoroutineFrame root;                  // owned: destroying it destroys every nested body too
    std::coroutine_handle<> resumePoint;  // the innermost body, where the wait was made
    CoroutineRunner* runner = nullptr;
    LifetimeBinding owner;
    WaitKind wait = WaitKind::NextFrame;
    double due = 0.0;
    int suspendedFrame = 0;
    bool (*predicate)(void*) = nullptr;
    void* predicateState = nullptr;
    bool resumeWhen = true;
    bool live = false;      // started and not yet ended
    bool finished = false;  // the outermost body returned or threw
    bool busy = false;      // a body of it is on the stack: its frames must wait to be destroyed
};

class CoroutineRunner {
public:
    explicit CoroutineRunner(Scheduler& scheduler);
    ~CoroutineRunner();
    CoroutineRunner(const CoroutineRunner&) = delete;
    CoroutineRunner& operator=(const CoroutineRunner&) = delete;

    // Runs the body up to its first wait; the id is already stale when the body ended there.
    SlotId Start(LifetimeBinding owner, Coroutine body);
    bool IsRunning(SlotId id) const;
    void Stop(SlotId id);
    void StopAll(ObjectId owner);

    void Update(const FrameTime& now);
    void Clear();
    size_t RunningCount() const { return running_; }

    void Suspend(CoroutineRecord& record, std::coroutine_handle<> at, WaitKind kind, double seconds);

private:
    bool Ready(CoroutineRecord& record, const FrameTime& now);
    void Resume(uint32_t index);
    void End(uint32_t index);
    static void DestroyFrames(CoroutineRecord& record);
    void Sweep();

    Scheduler& scheduler_;
    SlotPool<CoroutineRecord> pool_;
    std::vector<uint32_t> order_;  // start order; ended records leave it at the next sweep
    size_t running_ = 0;
    bool updating_ = false;
    bool dirty_ = false;  // a coroutine ended since the last sweep
};

}  // namespace detail
}  // namespace engine
