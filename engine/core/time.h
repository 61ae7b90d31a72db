#pragma once
// Game time as the frame loop advances it. Scaled time (`time`, `deltaTime`) follows `timeScale`;
// unscaled time follows the platform clock. Inside FixedUpdate, `time` and `deltaTime` report the
// fixed-step clock, as game code expects.
#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    // 100 physics steps per second of game time from the first frame on: the rate the game's driving
    // is tuned at, and the one every later time-scale change keeps.
    float fixedDeltaTime = 0.01f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
};
}  // namespace detail

class Time {
public:
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime() { return static_cast<float>(state_.unscaledTime); }
    static double unscaledTimeAsDouble() { return state_.unscaledTime; }
    static float unscaledDeltaTime() { return state_.unscaledDeltaTime; }
    static float fixedTime() { return static_cast<float>(state_.fixedTime); }
    static float timeScale() { return state_.timeScale; }
    static void SetTimeScale(float scale);  // 0..100, ArgumentError otherwise
    static float fixedDeltaTime() { return state_.fixedDeltaTime; }
    static void SetFixedDeltaTime(float step);  // >= 0; a step of 0 runs no fixed steps
    static float maximumDeltaTime() { return state_.maximumDeltaTime; }
    static void SetMaximumDeltaTime(float limit);  // > 0
    static int frameCount() { return state_.frameCount; }
    static bool inFixedTimeStep() { return state_.inFixedStep; }

private:
    friend class Application;
    static inline detail::TimeState state_{};
};

}  // namespace engine
