// The frame loop's own overhead: 1,000 behaviours with empty Update and FixedUpdate, at the game's rates
// of 60 frames and 100 physics steps per second. The allocation counter shows that a steady frame
// allocates nothing.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace {

class Empty : public engine::Behaviour {
protected:
    void FixedUpdate() override {}
    void Update() override {}
};

// The same frame loop with one transform read and write per object, so the gap between its row and
// Empty's is the cost of that work.
class Mover : public engine::Behaviour {
protected:
    void Update() override {
        transform().SetLocalPosition(transform().localPosition() +
                                     engine::Vec3(0, 0, engine::Time::deltaTime()));
    }
};

template <class T>
void FrameLoop(benchmark::State& state) {
    engine::Application app;
    // 100 steps against 60 frames is about 1.67 physics steps a frame, so some frames run one step
    // and others two.
    engine::Time::SetFixedDeltaTime(0.01f);
    // The lambda holds state by reference, so it must not be run after this function returns.
    engine::SceneManager::Register("Bench", "", [&](engine::Scene& scene) {
        for (int i = 0; i < state.range(0); ++i) scene.CreateGameObject("b").AddComponent<T>();
    });
    engine::SceneManager::LoadScene("Bench");
    // 120 frames are two seconds at 60 a second; they run before the count is read, which keeps
    // start-up allocations out of the figure.
    app.RunFrames(120);
    long before = bench_support::AllocationCount();
    for (auto _ : state) app.RunFrame();
    // The division keeps rare allocations visible: one in every hundred frames shows as 0.01.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench_support::AllocationCount() - before) / double(state.iterations()));
}

BENCHMARK_TEMPLATE(FrameLoop, Empty)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(FrameLoop, Mover)->Arg(1000)->Unit(benchmark::kMicrosecond);

void DeepHierarchyWorldPose(benchmark::State& state) {
    engine::Application app;
    engine::SceneManager::Register("Bench", "", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Bench");
    engine::GameObject* node = &engine::GameObject::Create("root");
    engine::Transform& root = node->transform();
    // Each child hangs under the one before, so the leaf ends up eight levels below the root.
    for (int i = 0; i < 8; ++i) node = &node->CreateChild("n");
    engine::Transform& leaf = node->transform();
    float x = 0;
    for (auto _ : state) {
        // Moving the root each time changes the leaf's world pose, so no iteration can reuse the
        // last answer.
        root.SetPosition(engine::Vec3(x += 0.01f, 0, 0));
        benchmark::DoNotOptimize(leaf.position());
    }
}
BENCHMARK(DeepHierarchyWorldPose);

}  // namespace

BENCHMARK_MAIN();
