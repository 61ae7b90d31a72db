/*
 * Runs a callback after a stretch of scaled game time, with one coroutine per call. Delay draws an
 * id and starts the coroutine, and Finish acts at its end, where the shared cancelledDelays list
 * decides whether the action is called. Cancelling does not stop the coroutine: it records the id,
 * and the run drops its action on arrival.
 */
#include "game/utility/delayer.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace Vorn::Utility {

namespace {
bool IsCancelled(const std::vector<int32_t>& cancelled, int32_t delayId) {
    return std::find(cancelled.begin(), cancelled.end(), delayId) != cancelled.end();
}
}  // namespace

int32_t Delayer::Delay(float duration, Action action) {
    int32_t delayId = 0;
    // An id still in the cancelled list is drawn again, since Finish would drop the new run's
    // action.
    do {
        delayId = engine::Random::Range(0, std::numeric_limits<int32_t>::max());
    } while (IsCancelled(cancelledDelays, delayId));
    DelayAsync(duration, std::move(action), delayId);
    return delayId;
}

void Delayer::CancelDelay(int32_t delayId) {
    // Stored once, because Finish erases a single entry.
    if (!IsCancelled(cancelledDelays, delayId)) cancelledDelays.push_back(delayId);
}

engine::CoroutineHandle Delayer::DelayAsync(float duration, Action action, int32_t delayId) {
    return engine::StartCoroutine(StartDelay(duration, std::move(action), delayId));
}

engine::Coroutine Delayer::StartDelay(float duration, Action action, int32_t delayId) {
    const float end = engine::Time::time() + duration;
    // Tested as "still before the end" so that a NaN end, like a non-positive duration, ends at once
    // rather than never.
    if (engine::Time::time() < end) {
        co_await engine::WaitWhile{[end] { return engine::Time::time() < end; }};
    }
    Finish(action, delayId);
}

void Delayer::Finish(const Action& action, int32_t delayId) {
    auto it = std::find(cancelledDelays.begin(), cancelledDelays.end(), delayId);
    if (it != cancelledDelays.end()) {
        // Consumed here, so one cancel suppresses one run.
        cancelledDelays.erase(it);
        return;
    }
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        engine::Log::Error("{} in Delayer action (delay {})", engine::DescribeException(e), delayId);
    }
}

}  // namespace Vorn::Utility
