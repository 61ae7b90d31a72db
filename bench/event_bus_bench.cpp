// The event bus on its hottest path: PlayerSpeed is raised on every physics step and reaches the race
// display and the speed effects. Listeners are components, as in a race, so each call also checks that
// its receiver is alive. The allocation counter shows that a raise allocates nothing.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/events/event_manager.h"
#include "game/events/vector3_args.h"

// All kept out of line: once inlined, GCC pairs the malloc() and free() inside with the new and delete
// expressions of the caller and reports a mismatch that is not there.

namespace {

using Vorn::Managers::Events::EventArgs;
using Vorn::Managers::Events::EventManager;
using Vorn::Managers::Events::FloatArgs;
using Vorn::Managers::Events::Vector3Args;

class SpeedListener : public engine::Behaviour {
public:
    float last = 0;
    void OnSpeed(EventArgs* args) {
        if (auto* speed = dynamic_cast<FloatArgs*>(args)) last = speed->value;
    }
    void OnAxis(EventArgs* args) {
        if (auto* axis = dynamic_cast<Vector3Args*>(args)) last = axis->x;
    }
};

struct Race {
    engine::Application app;
    EventManager bus;

    explicit Race(int listeners, bool fast) {
        engine::SceneManager::Register("Bench", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Bench");
        bus.Initialize();
        for (int i = 0; i < listeners; ++i) {
            auto& listener = engine::GameObject::Create("listener").AddComponent<SpeedListener>();
            if (fast) {
                bus.RegisterOnStationary(EventManager::SimpleCallback(&listener, &SpeedListener::OnAxis),
                                         true);
            } else {
                bus.Register(EventTypes::PlayerSpeed,
                             EventManager::SimpleCallback(&listener, &SpeedListener::OnSpeed), true);
            }
        }
    }
};

void ReportAllocations(benchmark::State& state, long before) {
    double perRaise = double(bench_support::AllocationCount() - before) / double(state.iterations());
    state.counters["allocs_per_raise"] = benchmark::Counter(perRaise);
    if (perRaise != 0) state.SkipWithError("a raise allocated");
}

void RaisePlayerSpeed(benchmark::State& state) {
    Race race(int(state.range(0)), false);
    FloatArgs speed(0);
    long before = bench_support::AllocationCount();
    for (auto _ : state) {
        speed.value += 0.01f;
        race.bus.InvokeEvent(EventTypes::PlayerSpeed, &speed);
    }
    ReportAllocations(state, before);
}
BENCHMARK(RaisePlayerSpeed)->Arg(8)->Unit(benchmark::kNanosecond);

void RunOnStationary(benchmark::State& state) {
    Race race(int(state.range(0)), true);
    Vector3Args axis;
    long before = bench_support::AllocationCount();
    for (auto _ : state) {
        axis.x += 0.01f;
        race.bus.RunOnStationary(&axis);
    }
    ReportAllocations(state, before);
}
BENCHMARK(RunOnStationary)->Arg(8)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
