#pragma once
// TimerUtils: one-shot and repeating timers on scaled game time, returned as subscriptions.
// Disposing a subscription cancels its timer; letting it go does not. The overloads taking a scene
// object also end the timer when that object is destroyed.
#include <functional>

#include "engine/sched/subscription.h"

namespace engine {
class GameObject;
}

namespace Vorn::Utility {

class TimerUtils {
public:
    using Action = std::function<void()>;

    // Calls `action` once, `second` seconds from now. An empty action is an ArgumentError.
    static engine::Subscription Delay(float second, Action action);
    // Calls `action` every `second` seconds, the first time one period from now. A period that is
    // not more than 0 is an ArgumentError.
    static engine::Subscription Interval(float second, Action action);
    static engine::Subscription Delay(float second, Action action, engine::GameObject& obj);
    static engine::Subscription Interval(float second, Action action, engine::GameObject& obj);
};

}  // namespace Vorn::Utility
