/*
 * Times frames and sums them up as medians and 99th percentiles. BeginFrame and EndFrame bracket a
 * frame and pass its CPU and wall time to Record, which fills two parallel rings that Summary
 * reads. Both calls must come from the same thread, because the CPU clock is per thread.
 */
#include "engine/platform/frame_stats.h"

#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <cmath>

namespace engine {

// At least one slot is kept, since Record takes a remainder by the capacity.
FrameStats::FrameStats(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {
    cpu_.reserve(capacity_);
    wall_.reserve(capacity_);
}

double FrameStats::ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void FrameStats::BeginFrame() {
    cpuStart_ = ThreadCpuSeconds();
    inFrame_ = true;
}

void FrameStats::EndFrame() {
    // An end without a begin records nothing and leaves the last end time alone.
    if (!inFrame_) return;
    inFrame_ = false;
    const Clock::time_point now = Clock::now();
    // The first frame has no swap before it; its wall time is unknown and counts as its CPU time.
    const double cpu = ThreadCpuSeconds() - cpuStart_;
    const double wall = hasLastEnd_ ? std::chrono::duration<double>(now - lastEnd_).count() : cpu;
    lastEnd_ = now;
    hasLastEnd_ = true;
    Record(cpu, wall);
}

void FrameStats::Record(double cpuSeconds, double wallSeconds) {
    if (cpu_.size() < capacity_) {
        cpu_.push_back(cpuSeconds);
        wall_.push_back(wallSeconds);
    } else {
        // Once full, next_ is the oldest sample: with capacity 3, the fourth frame overwrites slot
        // 0 and the fifth slot 1.
        cpu_[next_] = cpuSeconds;
        wall_[next_] = wallSeconds;
        next_ = (next_ + 1) % capacity_;
    }
    ++frames_;
}

double FrameStats::Percentile(std::vector<double> values, double percent) {
    if (values.empty()) return 0.0;
    const double clamped = std::clamp(percent, 0.0, 100.0);
    // For 10 values, 50 percent gives rank 5 and index 4, and 99 percent gives 9.9, rounded up to
    // rank 10 and index 9. Zero percent gives rank 0, which is held at index 0.
    size_t rank = static_cast<size_t>(std::ceil(clamped / 100.0 * double(values.size())));
    size_t index = rank == 0 ? 0 : rank - 1;
    // Reorders the by-value copy, so the rings keep their order.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

FrameTimeSummary FrameStats::Summary() const {
    FrameTimeSummary s;
    // Counts every recorded frame, even those whose samples are already overwritten.
    s.frames = frames_;
    s.cpuMedianMs = Percentile(cpu_, 50.0) * 1000.0;
    s.cpuP99Ms = Percentile(cpu_, 99.0) * 1000.0;
    s.wallMedianMs = Percentile(wall_, 50.0) * 1000.0;
    s.wallP99Ms = Percentile(wall_, 99.0) * 1000.0;
    return s;
}

std::string FrameStats::Describe(std::string_view what) const {
    const FrameTimeSummary s = Summary();
    return fmt::format(
        "{}: {}; frame CPU time: median {:.2f} ms, 99th percentile {:.2f} ms; "
        "time between swaps: median {:.2f} ms, 99th percentile {:.2f} ms",
        what, s.frames, s.cpuMedianMs, s.cpuP99Ms, s.wallMedianMs, s.wallP99Ms);
}

}  // namespace engine
