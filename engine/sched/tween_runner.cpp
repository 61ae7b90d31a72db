/*
 * Creates tweens and sequences in a record pool, lays sequences out, applies controls and steps
 * everything once per frame. Update walks `order_` and advances the live, unpaused top-level
 * records; children move only through the sequence that holds them. Ending a tween just marks its
 * records, and Sweep releases them once `depth_` is back to 0, so callbacks and loops on the stack
 * never lose the record they work on. An exception during a step or a guarded control is reported
 * and drops the whole tree under the root. Sequences must be laid out before they start, because
 * playback relies on fixed item and callback lists.
 */
#include "engine/sched/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/ref.h"
#include "engine/sched/sched_errors.h"
#include "engine/sched/scheduler.h"
#include "engine/sched/sequence.h"

namespace engine::detail {

TweenRunner::TweenRunner(Scheduler& scheduler) : scheduler_(scheduler) {
    order_.reserve(256);
    dead_.reserve(64);
}

TweenRunner::~TweenRunner() { Clear(); }

// The generation tells this use of the slot from later ones, so an old handle does not reach a
// recycled record.
SlotId TweenRunner::IdOf(uint32_t index) const {
    return SlotId{scheduler_.serial(), index, pool_.Generation(index)};
}

uint32_t TweenRunner::Acquire() {
    const uint32_t index = pool_.Acquire();
    TweenRecord& record = pool_[index];
    // A recycled record keeps the capacity of its lists.
    std::vector<SequenceItem> items = std::move(record.items);
    std::vector<SequenceCallback> callbacks = std::move(record.callbacks);
    // Assigning a fresh record resets each field, so nothing from the previous tween carries over.
    record = TweenRecord{};
    record.items = std::move(items);
    record.callbacks = std::move(callbacks);
    record.live = true;
    order_.push_back(index);
    ++active_;
    return index;
}

Tween TweenRunner::Create(std::unique_ptr<TweenValue> value, float duration) {
    // The negated test also refuses NaN, for which each comparison is false. Checking before
    // Acquire means a refused call leaves no record behind.
    if (!(duration >= 0.0f) || std::isinf(duration)) {
        throw ArgumentError(
            fmt::format("a tween needs a finite duration of 0 seconds or more, not {}", duration));
    }
    const uint32_t index = Acquire();
    TweenRecord& record = pool_[index];
    record.value = std::move(value);
    record.duration = duration;
    return Tween(IdOf(index));
}

engine::Sequence TweenRunner::CreateSequence() {
    const uint32_t index = Acquire();
    TweenRecord& record = pool_[index];
    record.isSequence = true;
    // Linear lets SequenceTime take its exact path, without a detour through float easing.
    record.ease.ease = Ease::Linear;
    return engine::Sequence(IdOf(index));
}

TweenRecord* TweenRunner::Find(SlotId id) {
    TweenRecord* record = pool_.Find(id.index, id.generation);
    return record && record->live ? record : nullptr;
}

void TweenRunner::CheckTimingChangeable(const TweenRecord& record, const char* what) const {
    if (record.parent != kNoParent) {
        throw InvalidOperationError(
            fmt::format("{}: the tween belongs to a sequence, which has already laid out its timing", what));
    }
}

void TweenRunner::CheckTopLevel(const TweenRecord& record, const char* what) const {
    if (record.parent != kNoParent) {
        throw InvalidOperationError(
            fmt::format("{}: the tween is played by a sequence; control the sequence", what));
    }
}

void TweenRunner::SetCallback(TweenRecord& record, TweenCallback TweenRecord::*slot, uint8_t bit,
                              TweenCallback callback) {
    // Replacing the callback would destroy the function object whose code is still on the stack.
    // Invoke sets the bit for that time.
    if (record.running & bit) {
        throw InvalidOperationError("a tween's callback cannot be replaced while it runs");
    }
    record.*slot = std::move(callback);
}

// Runs a control with sweeping held off, so `record` pointers captured by the operation stay valid
// until it returns. Exceptions end here, which also keeps `depth_` balanced; only the outermost
// call sweeps.
template <class F>
void TweenRunner::Guarded(uint32_t index, F&& operation) {
    ++depth_;
    try {
        operation();
    } catch (...) {
        ReportAndDrop(index);
    }
    --depth_;
    if (depth_ == 0) Sweep();
}

void TweenRunner::Kill(SlotId id, bool complete) {
    TweenRecord* record = Find(id);
    if (!record) return;
    // Checked outside Guarded, so misuse throws to the caller instead of dropping the tween.
    CheckTopLevel(*record, "Kill");
    Guarded(id.index, [&] {
        if (complete && record->loops >= 0) {
            record->delayDone = true;
            // False means the jump already ended the tween, OnKill included. True comes back when
            // it stood at its end already, as in a Kill from its own OnComplete, and KillNow below
            // finishes the job.
            if (!Goto(id.index, FullDuration(*record), Mode::Jump)) return;
        }
        KillNow(id.index, true);
    });
}

// Goto ignores the delay, so a waiting tween jumps straight to its end. `withCallbacks` affects
// only the callbacks placed in sequences; OnUpdate and OnComplete run either way. A tween that
// loops forever has no end and is left alone.
void TweenRunner::Complete(SlotId id, bool withCallbacks) {
    TweenRecord* record = Find(id);
    if (!record) return;
    CheckTopLevel(*record, "Complete");
    if (record->loops < 0) return;
    Guarded(id.index, [&] {
        record->delayDone = true;
        Goto(id.index, FullDuration(*record), withCallbacks ? Mode::JumpWithCallbacks : Mode::Jump);
    });
}

void TweenRunner::Restart(SlotId id) {
    TweenRecord* record = Find(id);
    if (!record) return;
    CheckTopLevel(*record, "Restart");
    Guarded(id.index, [&] {
        // A tween that has not started is not moved, since that would run OnStart early. `started`
        // stays set afterwards, so a restart neither repeats OnStart nor captures the start again.
        if (record->started && !Goto(id.index, 0.0, Mode::Jump)) return;
        record->position = 0.0;
        record->completed = false;
        record->delayElapsed = 0.0;
        record->delayDone = false;
        record->paused = false;
    });
}

void TweenRunner::SetPaused(SlotId id, bool paused) {
    TweenRecord* record = Find(id);
    if (!record) return;
    CheckTopLevel(*record, paused ? "Pause" : "Play");
    record->paused = paused;
}

// A tween waiting out its delay counts as playing. Only the root's flag matters, because Update
// never looks at a child's.
bool TweenRunner::IsPlaying(SlotId id) { return Find(id) && !pool_[Root(id.index)].paused; }

void TweenRunner::From(SlotId id, bool relative) {
    TweenRecord* record = Find(id);
    if (!record) return;
    if (record->isSequence) throw InvalidOperationError("From: a sequence has no value of its own");
    if (record->started) throw InvalidOperationError("From: the tween has already started");
    relative = relative || record->relative;
    if (relative && !record->value->HasOffsets()) {
        throw ArgumentError("From: this type of value cannot be offset, so it cannot play relative");
    }
    // Unlike a normal tween, the value is captured now and not at the first step; `captured` keeps
    // Goto from doing it again. An exception drops the root, and with it any sequence around the
    // tween.
    Guarded(Root(id.index), [&] {
        record->value->CaptureFrom(relative);
        record->captured = true;
    });
}

// Matches top-level tweens by `target` alone; a `link` to the object or a match inside a sequence
// does not count.
int TweenRunner::KillTarget(ObjectId target, bool complete) {
    int killed = 0;
    ++depth_;  // the list is swept once, after the loop
    // OnKill may create tweens, which are appended to `order_`. The fixed count spares them, and
    // indexing survives a reallocation.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = order_[i];
        const TweenRecord& record = pool_[index];
        if (record.live && record.parent == kNoParent && record.target == target) {
            Kill(IdOf(index), complete);
            ++killed;
        }
    }
    --depth_;
    if (depth_ == 0) Sweep();
    return killed;
}

int TweenRunner::KillAll(bool complete) {
    int killed = 0;
    ++depth_;  // the list is swept once, after the loop
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = order_[i];
        const TweenRecord& record = pool_[index];
        // Tested for each entry as it comes up, since an earlier tween's callback may have ended
        // this one.
        if (record.live && record.parent == kNoParent) {
            Kill(IdOf(index), complete);
            ++killed;
        }
    }
    --depth_;
    if (depth_ == 0) Sweep();
    return killed;
}

// An ended sequence gives nullptr, and the layout calls then do nothing. Waiting in the delay
// already counts as started. A nested sequence is closed because its parent has computed times
// from its length.
TweenRecord* TweenRunner::Editable(SlotId sequence) {
    TweenRecord* record = Find(sequence);
    if (!record) return nullptr;
    if (record->started || record->delayElapsed > 0.0) {
        throw InvalidOperationError("a sequence can only be laid out before it starts");
    }
    if (record->parent != kNoParent) {
        throw InvalidOperationError("a sequence inside another sequence can no longer be changed");
    }
    return record;
}

namespace {
// NaN fails the comparison and is refused along with negative times.
void CheckTime(double seconds, const char* what) {
    if (!(seconds >= 0.0) || std::isinf(seconds)) {
        throw ArgumentError(fmt::format("{}: {} is not a finite time of 0 seconds or more", what, seconds));
    }
}
}  // namespace

void TweenRunner::Add(SlotId sequence, SlotId tween, Placement where, double at) {
    TweenRecord* seq = Editable(sequence);
    if (!seq) return;
    TweenRecord* child = Find(tween);
    if (!child) throw ArgumentError("the tween to add to the sequence is none or has already ended");
    // Both records must be without a parent at this point, so parent links cannot form a ring and
    // Root always comes to an end.
    if (tween.index == sequence.index) throw ArgumentError("a sequence cannot contain itself");
    if (child->parent != kNoParent) throw InvalidOperationError("the tween already belongs to a sequence");
    if (child->started || child->delayElapsed > 0.0) {
        throw InvalidOperationError("a tween that has already started cannot be added to a sequence");
    }
    // Its infinite length would make the sequence's duration infinite too.
    if (child->loops < 0) throw ArgumentError("a tween that loops forever cannot be part of a sequence");
    double start = seq->duration;
    if (where == Placement::Join) start = seq->lastInsert;
    if (where == Placement::At) {
        CheckTime(at, "Sequence.Insert");
        start = at;
    }
    child->parent = sequence.index;
    // The child is still in `order_`; the next sweep takes it out, and until then Update skips it
    // by its parent.
    dirty_ = true;
    // The child's delay is folded into its start time. Appending a tween with delay 0.5, duration
    // 1 and 2 loops to a sequence of 2 seconds places it at 2.5 and stretches the sequence to 4.5.
    // `lastInsert` becomes 2, without the delay, so a joined tween starts counting from there.
    seq->items.push_back(SequenceItem{tween.index, start + child->delay});
    seq->duration = std::max(seq->duration, start + child->delay + FullDuration(*child));
    seq->lastInsert = start;
}

void TweenRunner::AddInterval(SlotId sequence, double seconds, Placement where) {
    TweenRecord* seq = Editable(sequence);
    if (!seq) return;
    CheckTime(seconds, where == Placement::Prepend ? "Sequence.PrependInterval" : "Sequence.AppendInterval");
    // Everything already placed moves back together, `lastInsert` included, so a later Join still
    // lines up with the same tween. Appending only adds empty time at the end.
    if (where == Placement::Prepend) {
        for (SequenceItem& item : seq->items) item.start += seconds;
        for (SequenceCallback& callback : seq->callbacks) callback.time += seconds;
        seq->lastInsert += seconds;
    }
    seq->duration += seconds;
}

void TweenRunner::AddCallback(SlotId sequence, TweenCallback callback, Placement where, double at) {
    TweenRecord* seq = Editable(sequence);
    if (!seq) return;
    if (!callback) throw ArgumentError("a sequence callback cannot be empty");
    const double time = where == Placement::Append ? seq->duration : at;
    CheckTime(time, "Sequence.InsertCallback");
    // Inserting after equal times keeps the list sorted, which PlayCycle needs to stop early, and
    // runs callbacks at one time in the order added.
    auto place = std::upper_bound(seq->callbacks.begin(), seq->callbacks.end(), time,
                                  [](double t, const SequenceCallback& c) { return t < c.time; });
    seq->callbacks.insert(place, SequenceCallback{time, std::move(callback)});
    seq->duration = std::max(seq->duration, time);
}

void TweenRunner::Update(const FrameTime& now) {
    ++depth_;
    // Tweens made during this pass take their first step in the next frame.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = order_[i];
        const TweenRecord& record = pool_[index];
        if (!record.live || record.parent != kNoParent || record.paused) continue;
        // Caught per tween, so one failure does not cost the others their frame.
        try {
            Advance(index, record.unscaled ? now.unscaledDeltaTime : now.deltaTime);
        } catch (...) {
            ReportAndDrop(index);
        }
    }
    --depth_;
    if (depth_ == 0) Sweep();
}

// Ends everything without OnKill. Called from inside a callback, it leaves the release to the
// outermost sweep.
void TweenRunner::Clear() {
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = order_[i];
        if (pool_[index].parent == kNoParent) KillNow(index, false);
    }
    if (depth_ == 0) Sweep();
}

uint32_t TweenRunner::Root(uint32_t index) const {
    while (pool_[index].parent != kNoParent) index = pool_[index].parent;
    return index;
}

// The result tells the caller whether the tween survived its own callback. Sequence callbacks pass
// bit 0, as they have no slot that could be replaced.
bool TweenRunner::Invoke(uint32_t index, const TweenCallback& callback, uint8_t bit, const char* what) {
    if (callback) {
        TweenRecord& record = pool_[index];
        phase_ = what;
        record.running |= bit;
        callback();
        // Skipped when the callback throws, so `phase_` still names it when ReportAndDrop builds
        // the message.
        record.running &= static_cast<uint8_t>(~bit);
        phase_ = "Update";
    }
    return pool_[index].live;
}

void TweenRunner::KillNow(uint32_t index, bool callOnKill) {
    TweenRecord& record = pool_[index];
    if (!record.live) return;
    // Cleared before anything else runs, so a Kill from within OnKill finds nothing to end.
    record.live = false;
    --active_;
    dirty_ = true;
    pool_.Retire(index);
    // Children go silently; only the tween that was ended directly can call OnKill.
    for (const SequenceItem& item : record.items) KillNow(item.index, false);
    if (callOnKill) Invoke(index, record.onKill, kOnKillBit, "OnKill");
}

// Must be called from a catch block, as it reads the current exception. The report is tied to the
// root's target or, failing that, its link.
void TweenRunner::ReportAndDrop(uint32_t index) {
    const uint32_t root = Root(index);
    TweenRecord& record = pool_[root];
    Object* owner = record.target.IsNone() ? nullptr : Object::Find(record.target);
    if (!owner && !record.link.IsNone()) owner = Object::Find(record.link);
    ReportError(std::current_exception(), owner, fmt::format("Tween.{}", phase_));
    phase_ = "Update";
    KillNow(root, false);
}

void TweenRunner::Sweep() {
    // Destructors run by Release may end tweens and come back here; `sweeping_` keeps them from
    // touching `dead_` while it is walked. `dirty_` is cleared first, so such changes are left for
    // the next sweep.
    if (sweeping_ || !dirty_) return;
    sweeping_ = true;
    dirty_ = false;
    size_t kept = 0;
    for (uint32_t index : order_) {
        const TweenRecord& record = pool_[index];
        if (record.parent != kNoParent) continue;  // its sequence plays and releases it
        if (record.live) {
            // Live entries close up in place and keep their order: 4, 7, 9 with 7 ended becomes 4,
            // 9.
            order_[kept++] = index;
        } else {
            dead_.push_back(index);
        }
    }
    order_.resize(kept);
    // Dropping values and callbacks can run destructors of what they captured, which may make tweens.
    for (uint32_t index : dead_) Release(index);
    dead_.clear();
    sweeping_ = false;
}

void TweenRunner::Release(uint32_t index) {
    TweenRecord& record = pool_[index];
    for (const SequenceItem& item : record.items) Release(item.index);
    record.items.clear();
    record.callbacks.clear();
    record.value.reset();
    record.onStart = nullptr;
    record.onUpdate = nullptr;
    record.onComplete = nullptr;
    record.onKill = nullptr;
    // The slot goes back last, so a tween made by one of the destructors above cannot take it half
    // emptied.
    pool_.Release(index);
}

}  // namespace engine::detail
