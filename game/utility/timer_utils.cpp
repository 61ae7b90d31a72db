/*
 * Wraps the engine's one-shot and repeating timers. Each action passes through Checked before a
 * timer is created, so an empty one throws and starts nothing. The overloads with an object build
 * on the plain ones and then tie the subscription to that object.
 */
#include "game/utility/timer_utils.h"

#include <string>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/sched/observable.h"

namespace Vorn::Utility {

namespace {
// An empty action would only fail when the timer fires, far from the call that made it.
TimerUtils::Action Checked(TimerUtils::Action action, const char* what) {
    // `what` names the called method in the error text.
    if (!action) throw engine::ArgumentError(std::string("TimerUtils.") + what + " needs an action");
    return action;
}
}  // namespace

engine::Subscription TimerUtils::Delay(float second, Action action) {
    return engine::Observable::Timer(second, Checked(std::move(action), "Delay"));
}

engine::Subscription TimerUtils::Interval(float second, Action action) {
    return engine::Observable::Interval(second, Checked(std::move(action), "Interval"));
}

engine::Subscription TimerUtils::Delay(float second, Action action, engine::GameObject& obj) {
    return Delay(second, std::move(action)).AddTo(obj);
}

engine::Subscription TimerUtils::Interval(float second, Action action, engine::GameObject& obj) {
    return Interval(second, std::move(action)).AddTo(obj);
}

}  // namespace Vorn::Utility
