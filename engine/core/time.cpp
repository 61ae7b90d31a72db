/*
 * Picks the clock that time queries report, fixed-step or frame, and checks new settings before
 * storing them, so a rejected value leaves the shared state as it was.
 */
#include "engine/core/time.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"

namespace engine {

double Time::timeAsDouble() { return state_.inFixedStep ? state_.fixedTime : state_.time; }

float Time::deltaTime() { return state_.inFixedStep ? state_.fixedDeltaTime : state_.deltaTime; }

void Time::SetTimeScale(float scale) {
    // The range test is negated so that NaN, which fails both comparisons, is rejected as well.
    if (!(scale >= 0.0f && scale <= 100.0f)) {
        throw ArgumentError(fmt::format("time scale {} is outside 0..100", scale));
    }
    state_.timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!(step >= 0.0f) || std::isinf(step)) {
        throw ArgumentError(fmt::format("fixed time step {} must be a finite number of seconds >= 0", step));
    }
    state_.fixedDeltaTime = step;
}

void Time::SetMaximumDeltaTime(float limit) {
    // Unlike the fixed step, 0 is refused here; NaN fails the comparison and infinity needs its
    // own test.
    if (!(limit > 0.0f) || std::isinf(limit)) {
        throw ArgumentError(
            fmt::format("maximum delta time {} must be a finite number of seconds > 0", limit));
    }
    state_.maximumDeltaTime = limit;
}

}  // namespace engine
