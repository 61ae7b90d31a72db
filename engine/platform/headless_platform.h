#pragma once
#include "engine/platform/frame_stats.h"
#include "engine/platform/platform.h"

namespace engine {

// No window, no sound, and a virtual clock: every frame takes exactly `frameTime` seconds and nothing
// waits, so headless runs are exact, repeatable and as fast as the machine allows.
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(double frameTime = 1.0 / 60.0);

    double BeginFrame(double frameInterval) override;
    void Present() override { stats_.EndFrame(); }
    bool IsHeadless() const override { return true; }
    // What the frames cost in CPU and wall time, though nothing is drawn.
    const FrameStats& frameStats() const { return stats_; }

    double frameTime() const { return frameTime_; }
    // Changes the duration of the following frames (tests use it to replay uneven frame times).
    void SetFrameTime(double seconds);
    double now() const { return now_; }

private:
    double frameTime_;
    double now_ = 0.0;
    FrameStats stats_;
};

}  // namespace engine
