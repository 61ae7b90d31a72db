#pragma once
// FrameStats: what each frame cost, for --frame-stats: the CPU time the frame's thread spent from the
// start of the frame to its presentation, and the wall time from one presentation to the next. Room
// for the samples is taken once; beyond it the oldest samples are overwritten, so a long run records
// without allocating and the summary describes its latest frames.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FrameTimeSummary {
    long long frames = 0;
    double cpuMedianMs = 0.0;
    double cpuP99Ms = 0.0;
    double wallMedianMs = 0.0;
    double wallP99Ms = 0.0;
};

class FrameStats {
public:
    explicit FrameStats(size_t capacity = 1 << 16);

    // Marks the start of a frame's work (after any wait for its turn).
    void BeginFrame();
    // Marks the frame presented.
    void EndFrame();
    // Records one frame by hand (tests).
    void Record(double cpuSeconds, double wallSeconds);

    long long frames() const { return frames_; }
    FrameTimeSummary Summary() const;
    // "<what>: N; frame CPU time: median A ms, 99th percentile B ms; time between swaps: ..."
    std::string Describe(std::string_view what = "frames drawn") const;

    // The percentile (0..100) of `values`, by the nearest rank; 0 for none.
    static double Percentile(std::vector<double> values, double percent);

private:
    using Clock = std::chrono::steady_clock;
    static double ThreadCpuSeconds();

    std::vector<double> cpu_;
    std::vector<double> wall_;
    size_t capacity_;
    size_t next_ = 0;
    long long frames_ = 0;
    double cpuStart_ = 0.0;
    bool inFrame_ = false;
    bool hasLastEnd_ = false;
    Clock::time_point lastEnd_{};
};

}  // namespace engine
