#pragma once
// Reactive timers and per-frame streams. Each returns a Subscription (subscription.h); a callback
// takes no argument or the int64_t count of earlier calls. A timer made in one frame fires in a later
// frame at the earliest, after the behaviours' Update (EveryLateUpdate: after their LateUpdate).
// Times are scaled game time unless `unscaled`; scaled timers stand still while the time scale is 0.
//
//   Observable::Timer(2.0f, [this] { Explode(); }).AddTo(*this);
//   auto ticks = Observable::Interval(1.0f, [](int64_t n) { ... });
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/sched/subscription.h"

namespace engine {

class Observable {
public:
    using Callback = std::function<void(int64_t)>;

    // Calls `callback` once, `seconds` after now, then ends.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback>) [[nodiscard]] static Subscription
        Timer(float seconds, F&& callback, bool unscaled = false) {
        return Timer(seconds, Adapt(std::forward<F>(callback)), unscaled);
    }
    // Calls `callback` every `period` seconds, the first time one period after now. A frame fires an
    // interval at most once: after a long frame the missed calls are dropped and the interval keeps
    // its phase (the next call comes at the next whole period).
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback>) [[nodiscard]] static Subscription
        Interval(float period, F&& callback, bool unscaled = false) {
        return Interval(period, Adapt(std::forward<F>(callback)), unscaled);
    }
    // Calls `callback` once per frame after the behaviours' Update, from the next frame on.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback>) [[nodiscard]] static Subscription
        EveryUpdate(F&& callback) {
        return EveryUpdate(Adapt(std::forward<F>(callback)));
    }
    // Calls `callback` once per frame after the behaviours' LateUpdate, from the next frame on.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback>) [[nodiscard]] static Subscription
        EveryLateUpdate(F&& callback) {
        return EveryLateUpdate(Adapt(std::forward<F>(callback)));
    }
    // Calls `callback` once, `frames` frames after this one (at least one), then ends.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback>) [[nodiscard]] static Subscription
        TimerFrames(int frames, F&& callback) {
        return TimerFrames(frames, Adapt(std::forward<F>(callback)));
    }

    [[nodiscard]] static Subscription Timer(float seconds, Callback callback, bool unscaled = false);
    [[nodiscard]] static Subscription Interval(float period, Callback callback, bool unscaled = false);
    [[nodiscard]] static Subscription EveryUpdate(Callback callback);
    [[nodiscard]] static Subscription EveryLateUpdate(Callback callback);
    [[nodiscard]] static Subscription TimerFrames(int frames, Callback callback);

private:
    template <class F>
    static Callback Adapt(F&& callback) {
        if constexpr (std::is_invocable_v<F&, int64_t>) {
            return Callback(std::forward<F>(callback));
        } else {
            static_assert(std::is_invocable_v<F&>, "a timer callback takes no argument or an int64_t count");
            return [f = std::forward<F>(callback)](int64_t) mutable { f(); };
        }
    }
};

}  // namespace engine
