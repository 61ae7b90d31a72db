// The math helpers that run per object per frame: rotations toward targets, angle wrapping, curve
// lookups and random draws. Each reports heap allocations per iteration, which must stay 0.
#include <benchmark/benchmark.h>

#include <array>

#include "alloc_counter.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace {

using bench_support::AllocationCounter;

using namespace engine;

// Directions and angles cycle through a small table so that branches see varied input.
constexpr int kInputs = 64;

// The fixed seed gives every benchmark the same inputs on each run. Lengths run from 0.5 to 20, so
// the vectors are generally not normalised.
std::array<Vec3, kInputs> Directions() {
    std::array<Vec3, kInputs> out{};
    Rng rng(1);
    for (Vec3& d : out) d = rng.onUnitSphere() * rng.Range(0.5f, 20.0f);
    return out;
}

void BM_LookRotation(benchmark::State& state) {
    const auto dirs = Directions();
    int i = 0;
    // Declared after the table is built and right before the loop, so that set-up is not counted.
    AllocationCounter count(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quaternion::LookRotation(dirs[i], Vector3::up()));
        i = (i + 1) % kInputs;
    }
}
BENCHMARK(BM_LookRotation);

void BM_EulerAndBack(benchmark::State& state) {
    const auto dirs = Directions();
    int i = 0;
    AllocationCounter count(state);
    for (auto _ : state) {
        // The factor of 30 stretches the vectors to lengths of 15 to 600, so the angles can go
        // beyond a full turn of 360.
        benchmark::DoNotOptimize(Quaternion::EulerAngles(Quaternion::Euler(dirs[i] * 30.0f)));
        i = (i + 1) % kInputs;
    }
}
BENCHMARK(BM_EulerAndBack);

void BM_SlerpTowards(benchmark::State& state) {
    const auto dirs = Directions();
    Quat current = Quaternion::identity();
    int i = 0;
    AllocationCounter count(state);
    for (auto _ : state) {
        // The result feeds the next call while the target changes each time, so the rotation keeps
        // chasing and does not settle. The time includes a LookRotation as well; BM_LookRotation
        // gives a measure of that share.
        current = Quaternion::RotateTowards(current, Quaternion::LookRotation(dirs[i]), 3.0f);
        benchmark::DoNotOptimize(current);
        i = (i + 1) % kInputs;
    }
}
BENCHMARK(BM_SlerpTowards);

void BM_Repeat(benchmark::State& state) {
    // Starts below zero so that both signs are met: after 170 steps of 7.3, t reaches 6.5.
    float t = -1234.5f;
    AllocationCounter count(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mathf::Repeat(t, 360.0f));
        benchmark::DoNotOptimize(Mathf::DeltaAngle(t, 17.0f));
        t += 7.3f;
    }
}
BENCHMARK(BM_Repeat);

void BM_CurveEvaluate(benchmark::State& state) {
    AnimationCurve curve;
    // Keys sit at 0, 1, 2 and so on, with values cycling through 0, 1, 2.
    for (int k = 0; k < state.range(0); ++k) curve.AddKey(Keyframe{float(k), float(k % 3), 0.5f, -0.5f});
    float t = 0.0f;
    const float end = float(state.range(0));
    AllocationCounter count(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t += 0.37f;
        // Subtracting the end keeps the remainder, so later passes sample other points: with 4
        // keys, 4.07 becomes 0.07. The last key is at 3, so times between 3 and 4 also exercise
        // lookups past it.
        if (t > end) t -= end;
    }
}
BENCHMARK(BM_CurveEvaluate)->Arg(4)->Arg(64);

// One iteration makes all three kinds of draw from the same generator, so the time is their sum.
void BM_RandomDraws(benchmark::State& state) {
    Rng rng(2);
    AllocationCounter count(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rng.Range(0, 7));
        benchmark::DoNotOptimize(rng.Range(-1.0f, 1.0f));
        benchmark::DoNotOptimize(rng.insideUnitSphere());
    }
}
BENCHMARK(BM_RandomDraws);

}  // namespace

BENCHMARK_MAIN();
