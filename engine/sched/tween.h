#pragma once
// Tween: the handle of a running animation (tweens.h makes them). A handle stays safe after its
// tween has ended: every call is then a no-op, and the queries answer "not active".
//
// Settings chain: Tweens::To(...).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] { ... });
// A finite tween ends once complete (after OnComplete; then OnKill). A tween bound to a target or a
// link is dropped silently, without touching its value or calling any callback, once that object
// is destroyed.
#include <cstdint>
#include <functional>

#include "engine/sched/easing.h"
#include "engine/sched/slot_pool.h"

namespace engine {

class AnimationCurve;
class Object;

namespace detail {
class TweenRunner;
struct TweenRecord;
}  // namespace detail

enum class LoopType : uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // each loop goes on from where the last one ended
};

using TweenCallback = std::function<void()>;

class Tween {
public:
    Tween() = default;  // none

    // The default ease is OutQuad; overshoot applies to back eases, amplitude and period to elastic ones.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = kDefaultPeriod);
    // A designer's curve, evaluated over the time range of its keys.
    Tween& SetEase(const AnimationCurve& curve);
    // Seconds to wait before the tween starts (again after Restart).
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool unscaled);
    // `loops` cycles in all; -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Plays from the given value to the current one: reads the current value and writes the given one
    // at once.
    Tween& From(bool relative = false);
    // Bound to the object's lifetime.
    Tween& SetLink(const Object& object);
    // Bound to the object's lifetime, and found by Tweens::Kill(target).
    Tween& SetTarget(const Object& target);
    // OnStart: once, when the tween starts after its delay. OnUpdate: after every step that moved it.
    // OnComplete: when the last loop ends. OnKill: when the tween ends, unless it ends through the loss
    // of its target or link, an error, or the scheduler's shutdown.
    Tween& OnStart(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    Tween& OnKill(TweenCallback callback);

    // Without `complete` the value stays where it is; with it the tween first jumps to its end and
    // completes (a tween that loops forever has no end and just stops).
    void Kill(bool complete = false);
    // Jumps to the end and completes. A sequence's own callbacks on the way are skipped unless
    // `withCallbacks`. Forever-looping tweens have no end: nothing happens.
    void Complete(bool withCallbacks = false);
    void Pause();
    void Play();
    // Back to the start value (once started), waiting its delay again, playing.
    void Restart();

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played, not counting the delay; of all loops or of the current one.
    float Elapsed(bool includeLoops = true) const;
    // Infinity for forever-looping tweens when `includeLoops`.
    float Duration(bool includeLoops = true) const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.id_.scheduler == b.id_.scheduler && a.id_.index == b.id_.index &&
               a.id_.generation == b.id_.generation;
    }

protected:
    friend class Sequence;
    friend class detail::TweenRunner;
    explicit Tween(detail::SlotId id) : id_(id) {}
    detail::TweenRunner* Runner() const;
    detail::TweenRecord* Record() const;
    // The live record and its runner, or nullptr.
    detail::TweenRecord* Resolve(detail::TweenRunner*& runner) const;

    detail::SlotId id_;
};

}  // namespace engine
