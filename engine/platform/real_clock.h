#pragma once
#include <chrono>

namespace engine {

// The wall clock of a windowed platform, with frame pacing for a target frame rate. There is no
// vertical sync under software GL or a virtual display, so the loop has to pace itself.
class RealClock {
public:
    RealClock();
    // Sleeps until `frameInterval` seconds after the previous frame began (when > 0) and returns the
    // measured seconds since then.
    double BeginFrame(double frameInterval);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_;
    Clock::time_point deadline_;
};

}  // namespace engine
