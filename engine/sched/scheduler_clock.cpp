/*
 * Supplies frame times, either copied from the engine's Time or advanced by hand.
 */
#include "engine/sched/scheduler_clock.h"

#include "engine/core/time.h"

namespace engine {

FrameTime EngineClock::Now() const {
    return FrameTime{Time::timeAsDouble(), Time::unscaledTimeAsDouble(), Time::deltaTime(),
                     Time::unscaledDeltaTime(), Time::frameCount()};
}

const EngineClock& EngineClock::Instance() {
    static const EngineClock clock;
    return clock;
}

void ManualClock::NextFrame(float unscaledDelta) {
    now_.unscaledDeltaTime = unscaledDelta;
    // Only the scaled values use the time scale: at scale 0.5 a delta of 0.02 moves time by 0.01
    // and unscaledTime by 0.02.
    now_.deltaTime = unscaledDelta * timeScale_;
    now_.unscaledTime += unscaledDelta;
    now_.time += now_.deltaTime;
    ++now_.frameCount;
}

}  // namespace engine
