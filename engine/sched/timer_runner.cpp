/*
 * Keeps timers as pooled records and fires the due ones once per frame, in two lists: one for the
 * update phase, one for the late phase. Add puts a record's index in its list; each phase walks
 * its list, checks owner and due time, and calls back. Ending a timer only marks it dead and makes
 * its handles stale. Sweep later removes it from the list and frees its slot, once no phase is on
 * the stack, so callbacks may add or dispose timers freely during a walk.
 */
#include "engine/sched/timer_runner.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/sched/sched_errors.h"
#include "engine/sched/scheduler.h"

namespace engine::detail {

namespace {
// The short form is for reports that already name an owner; argument errors and ownerless timers
// get the class name too.
const char* KindName(TimerKind kind, bool withClass) {
    switch (kind) {
        case TimerKind::Timer: return withClass ? "Observable.Timer" : "Timer";
        case TimerKind::Interval: return withClass ? "Observable.Interval" : "Interval";
        case TimerKind::EveryUpdate: return withClass ? "Observable.EveryUpdate" : "EveryUpdate";
        case TimerKind::EveryLateUpdate: return withClass ? "Observable.EveryLateUpdate" : "EveryLateUpdate";
        case TimerKind::TimerFrames: return withClass ? "Observable.TimerFrames" : "TimerFrames";
    }
    return "Observable";
}
}  // namespace

TimerRunner::TimerRunner(Scheduler& scheduler) : scheduler_(scheduler) {
    update_.reserve(64);
    late_.reserve(16);
    dead_.reserve(64);
}

SlotId TimerRunner::Add(TimerKind kind, double seconds, int frames, bool unscaled,
                        std::function<void(int64_t)> callback) {
    // The argument checks come before Acquire, so a rejected call leaves no slot taken.
    if (!callback) throw ArgumentError(std::string(KindName(kind, true)) + " needs a callback");
    if (kind == TimerKind::Timer && std::isnan(seconds)) {
        throw ArgumentError("Observable.Timer: seconds is NaN");
    }
    if (kind == TimerKind::Interval && !(seconds > 0.0 && std::isfinite(seconds))) {
        throw ArgumentError("Observable.Interval needs a period of more than 0 seconds");
    }
    const FrameTime now = scheduler_.Now();
    const double base = unscaled ? now.unscaledTime : now.time;
    const uint32_t index = pool_.Acquire();
    TimerRecord& record = pool_[index];
    record = TimerRecord{};
    record.callback = std::move(callback);
    record.kind = kind;
    record.unscaled = unscaled;
    record.live = true;
    record.createdFrame = now.frameCount;
    // At least one frame ahead: made in frame 10, a count of 3 is due in frame 13, and 0 or a
    // negative count in frame 11.
    record.dueFrame = now.frameCount + (frames > 1 ? frames : 1);
    record.period = seconds;
    record.due = base + (seconds > 0.0 ? seconds : 0.0);
    std::vector<uint32_t>& list = kind == TimerKind::EveryLateUpdate ? late_ : update_;
    list.push_back(index);
    // A sweep gathers at most a whole list's dead: its scratch grows with the lists, when a timer is
    // made, never while a running game sweeps.
    if (dead_.capacity() < list.capacity()) dead_.reserve(list.capacity());
    ++active_;
    return SlotId{scheduler_.serial(), index, pool_.Generation(index)};
}

// Answers false as soon as the owner is gone, even though the record stays live until its phase
// next walks the list and ends it.
bool TimerRunner::IsActive(SlotId id) const {
    const TimerRecord* record = pool_.Find(id.index, id.generation);
    return record && record->live && record->owner.Alive();
}

void TimerRunner::Dispose(SlotId id) {
    if (pool_.Find(id.index, id.generation)) End(id.index);
}

void TimerRunner::Bind(SlotId id, LifetimeBinding owner) {
    TimerRecord* record = pool_.Find(id.index, id.generation);
    if (!record || !record->live) return;
    record->owner = owner;
    // An owner that is already gone ends the timer now instead of at the next phase.
    if (!owner.Alive()) End(id.index);
}

void TimerRunner::UpdatePhase(const FrameTime& now) { RunList(update_, updateDirty_, now); }

void TimerRunner::LatePhase(const FrameTime& now) { RunList(late_, lateDirty_, now); }

// Called from inside a callback, this only marks the records; the lists keep their entries because
// RunList is still walking one of them.
void TimerRunner::Clear() {
    for (uint32_t index : update_) End(index);
    for (uint32_t index : late_) End(index);
    if (running_ == 0) {
        Sweep(update_, updateDirty_);
        Sweep(late_, lateDirty_);
    }
}

void TimerRunner::RunList(std::vector<uint32_t>& list, bool& dirty, const FrameTime& now) {
    ++running_;
    // Timers made during this pass are not due before the next frame.
    const size_t count = list.size();
    // Goes by index because a callback may add timers and reallocate the list. Entries are not
    // removed while running_ is above zero, so the first count positions stay valid.
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = list[i];
        TimerRecord& record = pool_[index];
        if (!record.live) continue;
        if (!record.owner.Alive()) {
            End(index);
        } else if (Due(record, now)) {
            Fire(index, now);
        }
    }
    --running_;
    if (running_ == 0) Sweep(list, dirty);
}

bool TimerRunner::Due(TimerRecord& record, const FrameTime& now) const {
    // Even a timer of 0 seconds waits for the frame after the one it was made in.
    if (now.frameCount <= record.createdFrame) return false;
    switch (record.kind) {
        case TimerKind::Timer:
        case TimerKind::Interval:
            return (record.unscaled ? now.unscaledTime : now.time) + kDueTimeSlack >= record.due;
        case TimerKind::TimerFrames: return now.frameCount >= record.dueFrame;
        case TimerKind::EveryUpdate:
        case TimerKind::EveryLateUpdate: return true;
    }
    return false;
}

// The callback receives the number of earlier calls, starting at 0. The record reference stays
// good across the call because pool chunks don't move and the slot isn't released while running_
// is above zero.
void TimerRunner::Fire(uint32_t index, const FrameTime& now) {
    TimerRecord& record = pool_[index];
    try {
        record.callback(record.count++);
    } catch (...) {
        Object* owner = record.owner.Owner();
        ReportError(std::current_exception(), owner, KindName(record.kind, owner == nullptr));
        End(index);
        return;
    }
    // The callback may have disposed its own timer; it must then not be scheduled again.
    if (!record.live) return;
    if (record.kind == TimerKind::Timer || record.kind == TimerKind::TimerFrames) {
        End(index);
    } else if (record.kind == TimerKind::Interval) {
        // Steps from the old due time, not from now, so that late frames add no drift. Periods
        // missed altogether are skipped: with due 1.0, period 0.5 and t 2.2, due becomes 1.5, then
        // gains two more periods and ends at 2.5, so there is one call and not three.
        record.due += record.period;
        const double t = (record.unscaled ? now.unscaledTime : now.time) + kDueTimeSlack;
        if (t >= record.due) {
            record.due += (std::floor((t - record.due) / record.period) + 1.0) * record.period;
        }
    }
}

// May be called repeatedly for one record; the live check keeps active_ from dropping twice.
void TimerRunner::End(uint32_t index) {
    TimerRecord& record = pool_[index];
    if (!record.live) return;
    record.live = false;
    --active_;
    (record.kind == TimerKind::EveryLateUpdate ? lateDirty_ : updateDirty_) = true;
    pool_.Retire(index);
}

void TimerRunner::Sweep(std::vector<uint32_t>& list, bool& dirty) {
    if (sweeping_ || !dirty) return;
    sweeping_ = true;
    // Cleared before any callback is dropped, so that a timer ended by a destructor below marks
    // the list for another sweep. Meanwhile sweeping_ turns away a nested call, which would share
    // dead_.
    dirty = false;
    size_t kept = 0;
    for (uint32_t index : list) {
        if (pool_[index].live) {
            list[kept++] = index;
        } else {
            dead_.push_back(index);
        }
    }
    list.resize(kept);
    // Dropping a callback can run destructors of what it captured, which may make new timers.
    for (uint32_t index : dead_) {
        // The callback goes before the slot is released, so a timer made by one of its destructors
        // cannot take this slot while it is being emptied.
        pool_[index].callback = nullptr;
        pool_.Release(index);
    }
    dead_.clear();
    sweeping_ = false;
}

}  // namespace engine::detail
