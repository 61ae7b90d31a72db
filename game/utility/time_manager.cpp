#include "game/utility/time_manager.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/sched/tweens.h"

namespace {
constexpr float kMaxTimeScale = 100.0f;

void CheckScale(float timeScale) {
    if (!(timeScale >= 0.0f && timeScale <= kMaxTimeScale)) {
        throw engine::ArgumentError(
            fmt::format("TimeManager.SetTime: time scale {} is outside 0..{}", timeScale, kMaxTimeScale));
    }
}
}  // namespace

void TimeManager::SetTime(float timeScale) {
    CheckScale(timeScale);
    timeTween.Kill(false);
    Accept(timeScale);
    Apply(timeScale);
}

void TimeManager::SetTime(float timeScale, float duration, engine::Ease ease) {
    CheckScale(timeScale);
    if (!(duration >= 0.0f) || std::isinf(duration)) {
        throw engine::ArgumentError(
            fmt::format("TimeManager.SetTime: duration {} is not a finite number of seconds >= 0", duration));
    }
    timeTween.Kill(false);
    Accept(timeScale);
    timeTween = engine::Tweens::To([] { return engine::Time::timeScale(); },
                                   // Back and elastic eases swing past their ends; the engine has no
                                   // scale below 0.
                                   [](float x) { Apply(engine::Mathf::Clamp(x, 0.0f, kMaxTimeScale)); },
                                   timeScale, duration)
                    .SetEase(ease)
                    .SetUpdate(true);
}

void TimeManager::EndSlowMotion() {
    // The engine state as well as the target: a pause asked for under an earlier run of the frame
    // loop is no longer held once that loop's clock has been reset.
    const bool paused = targetScale == 0.0f && (timeTween.IsActive() || engine::Time::timeScale() == 0.0f);
    if (paused) return;
    if (engine::Time::timeScale() == 1.0f && !timeTween.IsActive()) return;
    SetTime(1.0f);
}

void TimeManager::Accept(float timeScale) {
    targetScale = timeScale;
    ++changes;
}

void TimeManager::Apply(float timeScale) {
    engine::Time::SetTimeScale(timeScale);
    engine::Time::SetFixedDeltaTime(fixedDeltaTime * timeScale);
}
