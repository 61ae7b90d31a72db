/*
 * Implements the tween handle: each call looks up the scheduler by serial, then the record by slot
 * and generation, and does nothing or returns a neutral value if either is gone. Simple settings
 * are written straight into the record. Whatever depends on the tween's progress, such as killing,
 * completing, pausing or restarting, goes through the runner. Setters return the handle itself so
 * that they chain.
 */
#include "engine/sched/tween.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/math/curve.h"
#include "engine/core/object.h"
#include "engine/sched/scheduler.h"
#include "engine/sched/tween_runner.h"

namespace engine {

using detail::TweenRecord;
using detail::TweenRunner;

TweenRunner* Tween::Runner() const {
    Scheduler* scheduler = Scheduler::Find(id_.scheduler);
    return scheduler ? &scheduler->tweens() : nullptr;
}

// Sets runner even when the record is stale, so callers must test the returned record and not the
// runner.
TweenRecord* Tween::Resolve(TweenRunner*& runner) const {
    runner = Runner();
    return runner ? runner->Find(id_) : nullptr;
}

TweenRecord* Tween::Record() const {
    TweenRunner* runner = nullptr;
    return Resolve(runner);
}

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, kDefaultOvershoot, kDefaultPeriod); }

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TweenRecord* record = Record()) {
        // Replaces all the ease settings, including the curve pointer, so a curve set earlier no
        // longer applies.
        record->ease = EaseSettings{ease, overshootOrAmplitude, period, nullptr};
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenRecord* record = Record()) {
        record->curve = curve;
        // Points at the record's own curve, not at the caller's, so the record must keep its
        // address for as long as the pointer is used.
        record->ease.curve = &record->curve;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenRunner* runner = nullptr;
    if (TweenRecord* record = Resolve(runner)) {
        runner->CheckTimingChangeable(*record, "SetDelay");
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // rejected too. Arguments are checked only on a live tween; a stale handle ignores even a
        // bad value.
        if (!(seconds >= 0.0f) || std::isinf(seconds)) {
            throw ArgumentError(fmt::format("SetDelay: {} is not a finite number of seconds >= 0", seconds));
        }
        record->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (TweenRecord* record = Record()) record->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenRunner* runner = nullptr;
    if (TweenRecord* record = Resolve(runner)) {
        runner->CheckTimingChangeable(*record, "SetLoops");
        if (loops < -1) {
            throw ArgumentError(fmt::format("SetLoops: {} loops (use -1 to loop forever)", loops));
        }
        // Zero loops count as one, so that Elapsed and other users of loops see either a positive
        // count or -1.
        record->loops = loops == 0 ? 1 : loops;
        record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenRecord* record = Record()) {
        // A sequence is turned away before record->value is used. Once the values are captured the
        // flag would come too late, so that throws as well.
        if (record->isSequence) {
            throw InvalidOperationError("SetRelative: a sequence has no value of its own");
        }
        if (record->captured) {
            throw InvalidOperationError("SetRelative: the tween's values are already fixed");
        }
        if (relative && !record->value->HasOffsets()) {
            throw ArgumentError("SetRelative: this type of value cannot be offset");
        }
        record->relative = relative;
    }
    return *this;
}

Tween& Tween::From(bool relative) {
    if (TweenRunner* runner = Runner()) runner->From(id_, relative);
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    // Keeps only the object's id, so the link does not hold on to the object. A second call
    // replaces the first link.
    if (TweenRecord* record = Record()) record->link = object.Id();
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (TweenRecord* record = Record()) record->target = target.Id();
    return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
    TweenRunner* runner = nullptr;
    if (TweenRecord* record = Resolve(runner)) {
        // Setting goes through the runner, which gets both the field to fill and the bit that
        // stands for it; the two must name the same event.
        runner->SetCallback(*record, &TweenRecord::onStart, detail::kOnStartBit, std::move(callback));
    }
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    TweenRunner* runner = nullptr;
    if (TweenRecord* record = Resolve(runner)) {
        runner->SetCallback(*record, &TweenRecord::onUpdate, detail::kOnUpdateBit, std::move(callback));
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    TweenRunner* runner = nullptr;
    if (TweenRecord* record = Resolve(runner)) {
        runner->SetCallback(*record, &TweenRecord::onComplete, detail::kOnCompleteBit, std::move(callback));
    }
    return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
    TweenRunner* runner = nullptr;
    if (TweenRecord* record = Resolve(runner)) {
        runner->SetCallback(*record, &TweenRecord::onKill, detail::kOnKillBit, std::move(callback));
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenRunner* runner = Runner()) runner->Kill(id_, complete);
}

void Tween::Complete(bool withCallbacks) {
    if (TweenRunner* runner = Runner()) runner->Complete(id_, withCallbacks);
}

void Tween::Pause() {
    if (TweenRunner* runner = Runner()) runner->SetPaused(id_, true);
}

void Tween::Play() {
    if (TweenRunner* runner = Runner()) runner->SetPaused(id_, false);
}

void Tween::Restart() {
    if (TweenRunner* runner = Runner()) runner->Restart(id_);
}

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const {
    TweenRunner* runner = Runner();
    return runner && runner->IsPlaying(id_);
}

// Subtracts the finished loops from the position. With duration 2, 3 loops and position 5, two
// loops are done and 1 is left. At the very end, position 6, the cap of loops - 1 keeps the result
// at 2 where a plain remainder would give 0. A zero duration returns early, before the division.
float Tween::Elapsed(bool includeLoops) const {
    const TweenRecord* record = Record();
    if (!record) return 0.0f;
    if (includeLoops || record->duration <= 0.0) return static_cast<float>(record->position);
    const double loop = std::min(std::floor(record->position / record->duration),
                                 record->loops < 0 ? INFINITY : record->loops - 1.0);
    return static_cast<float>(record->position - loop * record->duration);
}

float Tween::Duration(bool includeLoops) const {
    const TweenRecord* record = Record();
    if (!record) return 0.0f;
    return static_cast<float>(includeLoops ? TweenRunner::FullDuration(*record) : record->duration);
}

}  // namespace engine
