#include "engine/platform/real_clock.h"

#include <thread>

namespace engine {

RealClock::RealClock() : last_(Clock::now()), deadline_(last_) {}

double RealClock::BeginFrame(double frameInterval) {
    if (frameInterval > 0.0) {
        auto interval =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameInterval));
        deadline_ += interval;
        auto now = Clock::now();
        // After a long stall, start pacing afresh instead of racing to catch up.
        if (deadline_ < now - interval) deadline_ = now;
        std::this_thread::sleep_until(deadline_);
    }
    auto now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (frameInterval <= 0.0) deadline_ = now;
    return elapsed;
}

}  // namespace engine
