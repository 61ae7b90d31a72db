// The scheduler's hot paths, on a scheduler of their own driven by a hand clock at 60 frames per
// second: 1,000 running tweens per frame (budget: under 50 µs a frame), 1,000 waiting coroutines,
// 1,000 timers and streams, and a steady mix of all three. The allocation counter shows that none of
// them allocates once running.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/sched/coroutines.h"
#include "engine/sched/observable.h"
#include "engine/sched/scheduler.h"
#include "engine/sched/transform_tweens.h"
#include "engine/sched/tweens.h"

namespace {

using namespace engine;

class Owner : public Behaviour {};

// An application for the behaviours that own coroutines and timers, and a scheduler of the
// benchmark's own that only the hand clock moves.
class Rig {
public:
    explicit Rig(int owners) {
        SceneManager::Register("Bench", "", [](Scene&) {});
        SceneManager::LoadScene("Bench");
        for (int i = 0; i < owners; ++i) {
            this->owners.push_back(&GameObject::Create("o").AddComponent<Owner>());
        }
        Scheduler::SetCurrent(&scheduler);
    }
    ~Rig() {
        scheduler.Clear();
        Scheduler::SetCurrent(&app.scheduler());
    }
    void Frame() {
        clock.NextFrame(1.0f / 60.0f);
        scheduler.AfterUpdate();
        scheduler.AfterLateUpdate();
    }

    Application app;
    ManualClock clock;
    Scheduler scheduler{clock};
    std::vector<Owner*> owners;
};

void Measure(benchmark::State& state, Rig& rig) {
    for (int i = 0; i < 120; ++i) rig.Frame();
    const long before = bench_support::AllocationCount();
    for (auto _ : state) rig.Frame();
    const double perFrame = double(bench_support::AllocationCount() - before) / double(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(perFrame);
    if (perFrame > 0.0) state.SkipWithError("the steady loop allocated");
}

void RunningTweens(benchmark::State& state, Ease ease) {
    Rig rig(0);
    std::vector<float> values(state.range(0), 0.0f);
    for (float& v : values) {
        (void)Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.75f)
            .SetEase(ease)
            .SetLoops(-1, LoopType::Yoyo);
    }
    Measure(state, rig);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK_CAPTURE(RunningTweens, DefaultEase, Ease::OutQuad)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunningTweens, SineEase, Ease::InOutSine)->Arg(1000)->Unit(benchmark::kMicrosecond);

void TransformTweens(benchmark::State& state) {
    Rig rig(state.range(0));
    for (Owner* owner : rig.owners) {
        (void)DOMove(owner->transform(), Vec3(0, 5, 0), 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    Measure(state, rig);
}
BENCHMARK(TransformTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

Coroutine Waiter(int& ticks) {
    for (;;) {
        co_await NextFrame{};
        co_await WaitForSeconds{0.05f};
        co_await WaitUntil{[&ticks] { return (++ticks & 1) == 0; }};
    }
}

void WaitingCoroutines(benchmark::State& state) {
    Rig rig(state.range(0));
    int ticks = 0;
    for (Owner* owner : rig.owners) StartCoroutine(*owner, Waiter(ticks));
    Measure(state, rig);
}
BENCHMARK(WaitingCoroutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void TimersAndStreams(benchmark::State& state) {
    Rig rig(state.range(0));
    long calls = 0;
    for (size_t i = 0; i < rig.owners.size(); ++i) {
        Owner& owner = *rig.owners[i];
        switch (i % 3) {
            case 0: (void)Observable::Interval(0.1f, [&calls] { ++calls; }).AddTo(owner); break;
            case 1: (void)Observable::EveryUpdate([&calls](int64_t) { ++calls; }).AddTo(owner); break;
            default: (void)Observable::EveryLateUpdate([&calls] { ++calls; }).AddTo(owner); break;
        }
    }
    Measure(state, rig);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(TimersAndStreams)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What a race scene keeps running: waits, timers, looping tweens and a looping sequence.
void SteadyMix(benchmark::State& state) {
    Rig rig(100);
    int ticks = 0;
    long calls = 0;
    for (Owner* owner : rig.owners) {
        StartCoroutine(*owner, Waiter(ticks));
        (void)Observable::Interval(0.25f, [&calls] { ++calls; }).AddTo(*owner);
        (void)DOPunchScale(owner->transform(), Vec3(0.1f), 0.3f, 6).SetLoops(-1);
    }
    Sequence seq = Tweens::Sequence();
    for (int i = 0; i < 10; ++i) {
        seq.Append(DOLocalMove(rig.owners[i]->transform(), Vec3(1, 0, 0), 0.2f)).AppendCallback([&calls] {
            ++calls;
        });
    }
    seq.SetLoops(-1, LoopType::Yoyo);
    Measure(state, rig);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(SteadyMix)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
