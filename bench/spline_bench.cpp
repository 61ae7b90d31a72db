// The spline's hot paths on a 3 km course: projection of a car's position (every driver, every
// physics step; budget 2 µs per query), evaluation at a percent, and the path mesh, rebuilt in full at
// load and along a growing clip range on the chapter map. Each reports heap allocations per iteration;
// projection, evaluation and the clip-range rebuild must stay at 0.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/spline/path_generator.h"
#include "engine/spline/sample_tree.h"
#include "engine/spline/spline_computer.h"

namespace {

using bench_support::AllocationCounter;

using namespace engine;

// A meandering course of about 3 km with hills, a point every 40 m, in a running scene.
class Course {
public:
    Course() {
        SceneManager::Register("Bench", "", [](Scene&) {});
        SceneManager::LoadScene("Bench");
        GameObject& track = GameObject::Create("TrackSpline");
        spline = &track.AddComponent<SplineComputer>();
        std::vector<SplineComputer::Point> points;
        Vec3 p(0.0f);
        for (int k = 0; k < 77; ++k) {
            points.push_back(
                {p + Vec3(0.0f, 20.0f * std::sin(k * 0.2f) + 10.0f * std::sin(k * 0.07f), 0.0f)});
            const float heading = 1.1f * std::sin(k * 0.15f);
            p += 40.0f * Vec3(std::sin(heading), 0.0f, std::cos(heading));
        }
        spline->SetPoints(std::move(points));
        spline->Rebuild();
        path = &track.AddComponent<PathGenerator>();
        path->SetSpline(spline);
        path->SetWidth(15.0f);
    }

    // Points a car could be at: on the road, up to its edges, somewhat above it.
    std::vector<Vec3> PointsAround(int count, uint32_t seed) const {
        Rng rng(seed);
        std::vector<Vec3> out;
        for (int i = 0; i < count; ++i) {
            const SplineSample s = spline->Evaluate(rng.value());
            out.push_back(s.position + s.right * rng.Range(-9.0f, 9.0f) + s.up * rng.Range(0.0f, 2.0f));
        }
        return out;
    }

    Application app;
    SplineComputer* spline = nullptr;
    PathGenerator* path = nullptr;
};

void BM_ProjectRandomPoints3km(benchmark::State& state) {
    Course course;
    const std::vector<Vec3> queries = course.PointsAround(1024, 1);
    state.counters["km"] = course.spline->CalculateLength() / 1000.0;
    state.counters["samples"] = course.spline->sampleCount();
    SplineSample result;
    size_t i = 0;
    AllocationCounter count(state);
    for (auto _ : state) {
        course.spline->Project(queries[i], result);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_ProjectRandomPoints3km);

// Seven cars driving along the course side by side, each projected in turn, as in a race.
void BM_ProjectDrivingField3km(benchmark::State& state) {
    Course course;
    constexpr int kCars = 7;
    constexpr int kSteps = 4096;
    std::vector<Vec3> positions;
    for (int step = 0; step < kSteps; ++step) {
        for (int car = 0; car < kCars; ++car) {
            const SplineSample s = course.spline->Evaluate(0.03 * car + step * (0.9 / kSteps));
            positions.push_back(s.position + s.right * (float(car) - 3.0f) + s.up * 0.5f);
        }
    }
    SplineSample result;
    size_t i = 0;
    AllocationCounter count(state);
    for (auto _ : state) {
        course.spline->Project(positions[i], result);
        benchmark::DoNotOptimize(result);
        if (++i == positions.size()) i = 0;
    }
}
BENCHMARK(BM_ProjectDrivingField3km);

// The same queries answered by scanning every sample, for scale.
void BM_ProjectByScan3km(benchmark::State& state) {
    Course course;
    const std::vector<Vec3> queries = course.PointsAround(1024, 1);
    std::vector<Vec3> samples;
    SplineSample s;
    for (int k = 0; k < course.spline->sampleCount(); ++k) {
        course.spline->GetSample(k, s);
        samples.push_back(s.position);
    }
    const int last = static_cast<int>(samples.size()) - 1;
    SplineSample result;
    size_t i = 0;
    for (auto _ : state) {
        const int nearest = SampleTree::NearestByScan(samples, queries[i], 0, last);
        course.spline->ProjectFromSample(queries[i], nearest, result);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_ProjectByScan3km);

void BM_Evaluate3km(benchmark::State& state) {
    Course course;
    SplineSample result;
    double percent = 0.0;
    AllocationCounter count(state);
    for (auto _ : state) {
        course.spline->Evaluate(percent, result);
        benchmark::DoNotOptimize(result);
        percent += 0.0137;
        if (percent > 1.0) percent -= 1.0;
    }
}
BENCHMARK(BM_Evaluate3km);

void BM_BuildSamples3km(benchmark::State& state) {
    Course course;
    const std::vector<SplineComputer::Point> points = course.spline->points();
    for (auto _ : state) {
        course.spline->SetPoints(points);
        course.spline->Rebuild();
    }
}
BENCHMARK(BM_BuildSamples3km)->Unit(benchmark::kMicrosecond);

void BM_RoadMesh3km(benchmark::State& state) {
    Course course;
    course.path->SetThickness(0.5f);
    for (auto _ : state) {
        course.path->Rebuild();
        benchmark::DoNotOptimize(course.path->mesh().vertexCount());
    }
    state.counters["vertices"] = double(course.path->mesh().vertexCount());
}
BENCHMARK(BM_RoadMesh3km)->Unit(benchmark::kMicrosecond);

// A path drawn up to a moving end, once per frame while the map animates.
void BM_PathClipGrow3km(benchmark::State& state) {
    Course course;
    course.path->mesh();
    double end = 0.0;
    AllocationCounter count(state);
    for (auto _ : state) {
        end += 0.01;
        if (end > 1.0) end = 0.0;
        course.path->SetClipRange(0.0, end);
        benchmark::DoNotOptimize(course.path->mesh().vertexCount());
    }
}
BENCHMARK(BM_PathClipGrow3km)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
