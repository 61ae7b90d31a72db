/*
 * Runs coroutines frame by frame, with one pooled record for each. Start takes over the body and
 * resumes it up to its first wait; a co_await then stores the innermost frame and its condition in
 * the record, and Update resumes that frame once the condition holds. End only marks a coroutine
 * dead while its code is on the stack, and its frames go when that code returns. Slots go back to
 * the pool in Sweep, so the order list keeps its positions during a pass.
 */
#include "engine/sched/coroutine_runner.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/sched/sched_errors.h"
#include "engine/sched/scheduler.h"

namespace engine::detail {

namespace {
CoroutineRecord& RecordOf(CoroutineFrame frame) {
    CoroutineRecord* record = frame.promise().record;
    if (!record) {
        throw InvalidOperationError("a coroutine body waited without being started by StartCoroutine");
    }
    return *record;
}
}  // namespace

void SuspendFor(CoroutineFrame frame, WaitKind kind, double seconds) {
    // No clock ever compares as having reached NaN, so the coroutine would wait forever. Thrown
    // here, the error comes out of the body's own co_await.
    if (std::isnan(seconds)) throw ArgumentError("a coroutine waited NaN seconds");
    CoroutineRecord& record = RecordOf(frame);
    record.runner->Suspend(record, frame, kind, seconds);
}

void SuspendOnPredicate(CoroutineFrame frame, bool (*test)(void*), void* state, bool resumeWhen) {
    CoroutineRecord& record = RecordOf(frame);
    // Must come before the assignments below, because Suspend clears the predicate fields.
    record.runner->Suspend(record, frame, WaitKind::Predicate, 0.0);
    record.predicate = test;
    record.predicateState = state;
    record.resumeWhen = resumeWhen;
}

void FinishRoot(CoroutineFrame frame) noexcept {
    if (CoroutineRecord* record = frame.promise().record) record->finished = true;
}

NestedAwaiter::~NestedAwaiter() {
    // The awaiter lives in the awaiting body's frame, so destroying the root frame destroys the
    // whole chain of nested bodies.
    if (child_) child_.destroy();
}

bool NestedAwaiter::await_ready() const {
    if (!child_) throw ArgumentError("this coroutine body was already started, awaited or moved away");
    return false;
}

// Returning the child's handle transfers control straight into it. The record must be passed on
// first, so that the child's waits land on the same coroutine; parent is where its final suspend
// returns to.
CoroutineFrame NestedAwaiter::await_suspend(CoroutineFrame parent) noexcept {
    CoroutinePromise& child = child_.promise();
    child.record = parent.promise().record;
    child.parent = parent;
    return child_;
}

void NestedAwaiter::await_resume() const {
    if (child_.promise().error) std::rethrow_exception(child_.promise().error);
}

CoroutineRunner::CoroutineRunner(Scheduler& scheduler) : scheduler_(scheduler) { order_.reserve(64); }

CoroutineRunner::~CoroutineRunner() { Clear(); }

SlotId CoroutineRunner::Start(LifetimeBinding owner, Coroutine body) {
    if (!body) {
        throw ArgumentError("StartCoroutine needs a body that was not yet started, awaited or moved away");
    }
    uint32_t index = pool_.Acquire();
    CoroutineRecord& record = pool_[index];
    record = CoroutineRecord{};
    record.root = body.Release();
    // The promise keeps this address, so the record must stay in place for as long as the body can
    // run.
    record.root.promise().record = &record;
    record.resumePoint = record.root;
    record.runner = this;
    record.owner = owner;
    record.live = true;
    ++running_;
    order_.push_back(index);
    // Taken before Resume, since the body may run to its end in that call and have its slot
    // retired.
    SlotId id{scheduler_.serial(), index, pool_.Generation(index)};
    Resume(index);
    return id;
}

bool CoroutineRunner::IsRunning(SlotId id) const {
    const CoroutineRecord* record = pool_.Find(id.index, id.generation);
    return record && record->live && record->owner.Alive();
}

void CoroutineRunner::Stop(SlotId id) {
    if (pool_.Find(id.index, id.generation)) End(id.index);
}

void CoroutineRunner::StopAll(ObjectId owner) {
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        if (pool_[order_[i]].owner.IsOwnedBy(owner)) End(order_[i]);
    }
}

void CoroutineRunner::Update(const FrameTime& now) {
    updating_ = true;
    // Coroutines started during this pass wait for the next frame anyway.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = order_[i];
        CoroutineRecord& record = pool_[index];
        if (!record.live) continue;
        if (!record.owner.Alive()) {
            End(index);
            continue;
        }
        bool ready = false;
        record.busy = true;  // a predicate lives in the frame it may be asked to stop
        try {
            ready = Ready(record, now);
        } catch (...) {
            // Cleared before End, which would otherwise leave the frames undestroyed.
            record.busy = false;
            ReportError(std::current_exception(), record.owner.Owner(), "Coroutine");
            End(index);
            continue;
        }
        record.busy = false;
        // The predicate stopped its own coroutine: End held back because the record was busy, so
        // the frames are destroyed here.
        if (!record.live) {
            DestroyFrames(record);
        } else if (ready) {
            Resume(index);
        }
    }
    updating_ = false;
    Sweep();
}

void CoroutineRunner::Clear() {
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) End(order_[i]);
    // During Update the sweep is left to its end, as shrinking the list now would invalidate the
    // positions it is still walking.
    if (!updating_) Sweep();
}

void CoroutineRunner::Suspend(CoroutineRecord& record, std::coroutine_handle<> at, WaitKind kind,
                              double seconds) {
    const FrameTime now = scheduler_.Now();
    record.resumePoint = at;
    record.wait = kind;
    record.suspendedFrame = now.frameCount;
    record.predicate = nullptr;
    record.predicateState = nullptr;
    switch (kind) {
        // An absolute time: a wait of 1.5 begun at 10.0 is due at 11.5.
        case WaitKind::ScaledSeconds: record.due = now.time + seconds; break;
        case WaitKind::RealSeconds: record.due = now.unscaledTime + seconds; break;
        default: record.due = 0.0; break;
    }
}

bool CoroutineRunner::Ready(CoroutineRecord& record, const FrameTime& now) {
    // Holds even a wait of 0 seconds until a later frame: suspended in frame 100, it can resume in
    // 101 at the earliest.
    if (now.frameCount <= record.suspendedFrame) return false;
    switch (record.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return now.time + kDueTimeSlack >= record.due;
        case WaitKind::RealSeconds: return now.unscaledTime + kDueTimeSlack >= record.due;
        // resumeWhen is true for WaitUntil and false for WaitWhile.
        case WaitKind::Predicate: return record.predicate(record.predicateState) == record.resumeWhen;
    }
    return false;
}

void CoroutineRunner::Resume(uint32_t index) {
    CoroutineRecord& record = pool_[index];
    record.busy = true;
    record.resumePoint.resume();
    record.busy = false;
    if (record.finished) {
        // Read before the frames go, because the error lives in the root's promise.
        if (std::exception_ptr error = record.root.promise().error) {
            ReportError(error, record.owner.Owner(), "Coroutine");
        }
        // End does nothing if the body was stopped during its last step, so the frames are
        // destroyed explicitly; after a normal End that second call finds no root left.
        End(index);
        DestroyFrames(record);
    } else if (!record.live) {
        DestroyFrames(record);  // stopped while it ran
    } else if (!record.owner.Alive()) {
        End(index);  // it disabled or destroyed its own owner
    }
}

void CoroutineRunner::End(uint32_t index) {
    CoroutineRecord& record = pool_[index];
    if (!record.live) return;
    record.live = false;
    --running_;
    dirty_ = true;
    // Only retired here: the index is still in order_, and releasing it now could let a new
    // coroutine reuse the slot and be listed twice.
    pool_.Retire(index);
    if (!record.busy) DestroyFrames(record);
}

void CoroutineRunner::DestroyFrames(CoroutineRecord& record) {
    record.resumePoint = {};
    // root is emptied before destroy runs, so a destructor in the body that gets back here cannot
    // destroy the frame twice.
    if (record.root) std::exchange(record.root, {}).destroy();
}

void CoroutineRunner::Sweep() {
    if (!dirty_) return;
    dirty_ = false;
    size_t kept = 0;
    for (uint32_t index : order_) {
        CoroutineRecord& record = pool_[index];
        if (record.live || record.busy) {
            // Compacts in place and keeps the start order: 3, 5, 7 with 5 ended becomes 3, 7.
            order_[kept++] = index;
            if (!record.live) dirty_ = true;  // its frames go once its step returns
        } else {
            pool_.Release(index);
        }
    }
    order_.resize(kept);
}

}  // namespace engine::detail
