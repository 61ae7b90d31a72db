#pragma once
// Delayer: runs a callback once after some seconds of scaled game time, with an id by which the run
// can be cancelled. A pending run belongs to no object: it still runs after whoever scheduled it is
// gone, unless it was cancelled. Runs stand still while the time scale is 0.
//
//   int32_t id = Delayer::Delay(1.5f, [] { ShowWinPanel(); });
//   Delayer::CancelDelay(id);
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/sched/coroutines.h"

namespace Vorn::Utility {

class Delayer {
public:
    using Action = std::function<void()>;

    // Schedules `action` (may be empty) and returns the run's id. A duration of 0 or less, or NaN,
    // runs the action before Delay returns. Needs a running application.
    static int32_t Delay(float duration, Action action);
    // The run with this id will not call its action. An id that is not pending stays cancelled for
    // good: Delay never hands it out again.
    static void CancelDelay(int32_t delayId);

    // The two layers of a run, used by Delay: DelayAsync starts the body of StartDelay on the
    // frame loop, bound to no object; the body waits until game time reaches its end, then acts.
    static engine::CoroutineHandle DelayAsync(float duration, Action action, int32_t delayId);
    static engine::Coroutine StartDelay(float duration, Action action, int32_t delayId);

    // Ids cancelled whose run has not yet reached its end time (or that never were pending).
    static const std::vector<int32_t>& CancelledDelays() { return cancelledDelays; }

private:
    static void Finish(const Action& action, int32_t delayId);

    static inline std::vector<int32_t> cancelledDelays;
};

}  // namespace Vorn::Utility
