// How tweens and sequences move along their timelines.
#include <algorithm>
#include <cmath>

#include "engine/sched/tween_runner.h"

namespace engine::detail {

// Time is spent on the delay first, and the remainder moves the tween in the same frame. With a
// delay of 0.5 and 0.48 already waited, a dt of 0.03 plays the first 0.01 seconds.
void TweenRunner::Advance(uint32_t index, double dt) {
    TweenRecord& record = pool_[index];
    if (TargetLost(record)) {
        KillNow(index, false);
        return;
    }
    if (!record.delayDone) {
        record.delayElapsed += dt;
        if (record.delayElapsed + kDueTimeSlack < record.delay) return;
        // The slack can end the delay slightly early, which would make the remainder negative.
        dt = std::max(0.0, record.delayElapsed - record.delay);
        record.delayDone = true;
    }
    Goto(index, record.position + dt, Mode::Play);
}

// Frame steps, controls and parent sequences all move a tween through here, in a fixed order:
// capture, OnStart, value or items, OnUpdate, OnComplete. Callbacks can end the tween on the way,
// so callers must stop on false.
bool TweenRunner::Goto(uint32_t index, double position, Mode mode) {
    TweenRecord& record = pool_[index];
    if (TargetLost(record)) {
        if (record.parent == kNoParent) {
            KillNow(index, false);
            return false;
        }
        // A lost child still returns true, so the rest of its sequence plays on.
        record.lost = true;
        return true;
    }
    const bool firstStep = !record.started;
    if (firstStep) {
        record.started = true;
        // The start is read at the first step, after the delay, unless From has already captured
        // it.
        if (record.value && !record.captured) {
            record.value->Capture(record.relative);
            record.captured = true;
        }
        if (!Invoke(index, record.onStart, kOnStartBit, "OnStart")) return false;
    }
    const double full = FullDuration(record);
    position = std::clamp(position, 0.0, full);
    if (std::isfinite(full) && position + kDueTimeSlack >= full) position = full;
    // A first step goes on even without movement, so a tween of 0 seconds still applies its value
    // and completes.
    if (!firstStep && position == record.position) return true;

    const double from = record.position;
    record.position = position;
    // Leaving the end lets OnComplete run again on the next arrival.
    if (position < full) record.completed = false;
    if (record.isSequence) {
        if (!PlaySequence(index, from, position, firstStep, mode)) return false;
    } else {
        ApplyValue(record, position);
    }
    if (!Invoke(index, record.onUpdate, kOnUpdateBit, "OnUpdate")) return false;
    // The position is read from the record again because a callback may have restarted the tween.
    // A completed child stays live, since its sequence may still rewind it.
    if (record.position >= full && !record.completed) {
        record.completed = true;
        if (!Invoke(index, record.onComplete, kOnCompleteBit, "OnComplete")) return false;
        if (record.parent == kNoParent) {
            KillNow(index, true);
            return false;
        }
    }
    return true;
}

// With a duration of 2 and 3 loops, position 5 gives loop 2, local 1 and t 0.5. Position 6 would
// divide into a fourth loop, so the end is held as loop 2 at t 1.
TweenRunner::Cycle TweenRunner::CycleAt(const TweenRecord& record, double position) const {
    const int64_t lastLoop = record.loops < 0 ? 0 : record.loops - 1;
    if (record.duration <= 0.0) return Cycle{lastLoop, record.duration, 1.0};
    if (position < record.duration) return Cycle{0, position, position / record.duration};
    if (record.loops >= 0 && position >= FullDuration(record)) return Cycle{lastLoop, record.duration, 1.0};
    const double loop = std::floor(position / record.duration);
    const double local = std::clamp(position - loop * record.duration, 0.0, record.duration);
    return Cycle{static_cast<int64_t>(loop), local, local / record.duration};
}

void TweenRunner::ApplyValue(TweenRecord& record, double position) {
    const Cycle cycle = CycleAt(record, position);
    // Odd yoyo loops mirror t before easing, so the way back retraces the same curve: 0.25 is
    // applied as 0.75.
    const bool backwards = record.loopType == LoopType::Yoyo && cycle.loop % 2 != 0;
    const int64_t loopsDone = record.loopType == LoopType::Incremental ? cycle.loop : 0;
    record.value->Apply(static_cast<float>(backwards ? 1.0 - cycle.t : cycle.t), record.ease, loopsDone);
}

double TweenRunner::SequenceTime(const TweenRecord& record, Cycle cycle) const {
    const bool backwards = record.loopType == LoopType::Yoyo && cycle.loop % 2 != 0;
    // A linear sequence keeps its times exact, so items meet callbacks placed at their ends.
    if (record.ease.ease == Ease::Linear && !record.ease.curve) {
        return backwards ? record.duration - cycle.local : cycle.local;
    }
    return record.ease.Evaluate(static_cast<float>(backwards ? 1.0 - cycle.t : cycle.t)) * record.duration;
}

bool TweenRunner::PlaySequence(uint32_t index, double from, double to, bool firstStep, Mode mode) {
    const TweenRecord& record = pool_[index];
    // A sequence without length has a single moment, played once on the first step.
    if (record.duration <= 0.0) return !firstStep || PlayCycle(index, 0.0, 0.0, true, mode);
    Cycle a = firstStep ? Cycle{0, 0.0, 0.0} : CycleAt(record, from);
    const Cycle b = CycleAt(record, to);
    if (a.loop == b.loop) {
        return PlayCycle(index, SequenceTime(record, a), SequenceTime(record, b), firstStep, mode);
    }
    // With a duration of 2, a step from 1.5 to 5 plays 1.5 to 2 in loop 0, skips loop 1 and plays
    // 0 to 1 in loop 2.
    if (b.loop > a.loop) {
        // Finish this loop; loops in between that a long step jumps over are skipped.
        const Cycle endOfA{a.loop, record.duration, 1.0};
        if (!PlayCycle(index, SequenceTime(record, a), SequenceTime(record, endOfA), firstStep, mode)) {
            return false;
        }
        const Cycle startOfB{b.loop, 0.0, 0.0};
        if (record.loopType == LoopType::Yoyo) {
            // The next loop turns round where this one ended; what sits at the turn already ran.
            return PlayCycle(index, SequenceTime(record, startOfB), SequenceTime(record, b), false, mode);
        }
        if (!PlayItems(index, 0.0, false, Mode::Jump, true)) return false;
        return PlayCycle(index, 0.0, SequenceTime(record, b), true, mode);
    }
    // Back to an earlier loop (a restart): rewind everything, then jump to the target.
    if (!PlayItems(index, 0.0, false, Mode::Jump, true)) return false;
    // Jump replaces the caller's mode, so callbacks stay silent even when an outer yoyo sequence
    // plays backwards over this one.
    return PlayCycle(index, 0.0, SequenceTime(record, b), true, Mode::Jump);
}

// Items are brought to each callback's time before it runs, so it sees their values at that
// moment. The start of the range is left out unless `includeFrom` is set: steps 0.5 to 1 and 1 to
// 2 run a callback at 1 once.
bool TweenRunner::PlayCycle(uint32_t index, double from, double to, bool includeFrom, Mode mode) {
    const TweenRecord& record = pool_[index];
    const bool fire = mode != Mode::Jump;
    const size_t count = record.callbacks.size();
    if (to >= from) {
        for (size_t k = 0; k < count; ++k) {
            const SequenceCallback& callback = record.callbacks[k];
            if (callback.time < from || (callback.time == from && !includeFrom)) continue;
            // The list is sorted by time, so nothing further on can be in range.
            if (callback.time > to) break;
            if (!PlayItems(index, callback.time, true, mode, false)) return false;
            if (fire && !Invoke(index, callback.callback, 0, "callback")) return false;
        }
        return PlayItems(index, to, true, mode, true);
    }
    for (size_t k = count; k-- > 0;) {
        const SequenceCallback& callback = record.callbacks[k];
        if (callback.time > from || (callback.time == from && !includeFrom)) continue;
        if (callback.time < to) break;
        if (!PlayItems(index, callback.time, false, mode, true)) return false;
        if (fire && !Invoke(index, callback.callback, 0, "callback")) return false;
    }
    return PlayItems(index, to, false, mode, true);
}

bool TweenRunner::PlayItems(uint32_t index, double time, bool forward, Mode mode, bool startNew) {
    const TweenRecord& record = pool_[index];
    const size_t count = record.items.size();
    // Going backwards the later items are rewound first, so that items that animate the same value
    // leave it as the earliest one starts it.
    for (size_t step = 0; step < count; ++step) {
        const SequenceItem item = record.items[forward ? step : count - 1 - step];
        const TweenRecord& child = pool_[item.index];
        if (child.lost) continue;
        const double local = time - item.start;
        // The item lies ahead of `time`; it needs rewinding only if it has already moved.
        if (local < 0.0) {
            if (child.started && child.position > 0.0 && !Goto(item.index, 0.0, mode)) return false;
            continue;
        }
        if (local == 0.0 && !child.started && !startNew) continue;
        // Goto clamps `local`, so an item that is already over rests at its end, and returns early
        // if nothing changes.
        if (!Goto(item.index, local, mode)) return false;
    }
    return record.live;
}

}  // namespace engine::detail
