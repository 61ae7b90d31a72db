#pragma once
// Making tweens. A tween animates a value through a getter and a setter; the start value is read
// when the tween starts (after its delay), not when it is made. Floats, vectors, colours and ints
// (rounded half to even) blend linearly, rotations along the shorter arc; any other type blends
// with + - and * float, or with a `Lerp(a, b, t)` of its own. Transform shortcuts are in
// transform_tweens.h.
//
//   Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.3f).SetUpdate(true);
//
// Tweens advance after coroutines and timers, once per frame, from the frame they are made in. A
// running tween does not allocate.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/math/types.h"
#include "engine/sched/scheduler.h"
#include "engine/sched/sequence.h"
#include "engine/sched/tween.h"
#include "engine/sched/tween_runner.h"
#include "engine/sched/tween_value.h"

namespace engine {

class Object;

namespace Tweens {

template <class Getter, class Setter>
Tween To(Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& endValue,
         float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    static_assert(detail::TweenTraits<T>::kSupported,
                  "tweened types need + - and * float, or a Lerp(a, b, t) found next to the type");
    static_assert(std::is_invocable_v<Setter&, const T&>, "the setter must take the getter's type");
    auto value = std::make_unique<detail::LerpTweenValue<T, Getter, Setter>>(std::move(getter),
                                                                             std::move(setter), endValue);
    return Scheduler::Current().tweens().Create(std::move(value), duration);
}

// An empty sequence (sequence.h).
engine::Sequence Sequence();

// Swings a 3-vector value around its start value and settles back exactly on it: first to start +
// `punch`, then back past the start by up to `elasticity` (0..1) of the swing, about `vibrato` swings
// per second, each smaller than the last.
Tween Punch(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, Vec3 punch, float duration,
            int vibrato = 10, float elasticity = 1.0f);
// Moves a 3-vector value to `endValue` in `numJumps` arcs that rise `jumpPower` above the straight way.
Tween Jump(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, Vec3 endValue,
           float jumpPower, int numJumps, float duration);

// Kills the tweens whose target (SetTarget, or the object of a shortcut) is `target`; returns how many.
int Kill(const Object& target, bool complete = false);
int KillAll(bool complete = false);

}  // namespace Tweens
}  // namespace engine
