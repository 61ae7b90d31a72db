#pragma once
// Where a scheduler reads the frame's time. The frame loop's scheduler reads the engine's Time;
// tests and benchmarks can drive a scheduler of their own with a ManualClock.
namespace engine {

// Frame times are sums of float deltas: a wait of a whole number of frames must not lose a frame to
// rounding, so due times are met this much early.
inline constexpr double kDueTimeSlack = 1e-6;

struct FrameTime {
    double time = 0.0;          // scaled game time at the start of the frame
    double unscaledTime = 0.0;  // real time at the start of the frame
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    int frameCount = 0;
};

class SchedulerClock {
public:
    virtual ~SchedulerClock() = default;
    virtual FrameTime Now() const = 0;
};

// The engine's Time, as the frame loop advances it.
class EngineClock final : public SchedulerClock {
public:
    FrameTime Now() const override;
    static const EngineClock& Instance();
};

// A clock that moves only when told to.
class ManualClock final : public SchedulerClock {
public:
    FrameTime Now() const override { return now_; }

    // Starts the next frame after `unscaledDelta` seconds of real time, scaled by the time scale.
    void NextFrame(float unscaledDelta = 1.0f / 60.0f);
    void SetTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }

private:
    FrameTime now_;
    float timeScale_ = 1.0f;
};

}  // namespace engine
