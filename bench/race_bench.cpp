// A running race, headless, as the executable runs it: the player holding the throttle, the field of
// opponents driving, every race system live. One iteration is one second of game time (60 frames,
// 100 physics steps); the budget is 4 ms of CPU per game second with 7 drivers, 10 ms with 20, and a
// cost per driver that stays flat up to 100. A steady race allocates nothing per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/find_objects.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/spline/spline_computer.h"
#include "game/content/content.h"
#include "game/content/race_templates.h"
#include "game/core/game_classes_references.h"
#include "game/core/initializable.h"
#include "game/race/driver_info.h"
#include "game/race/enemy_ai_system.h"
#include "game/race/placement_controller.h"

namespace {

// Opponents beyond the level's own field, on a start grid of their own ahead of the level's: two
// columns, a row every nine units.
void AddOpponents(int extra) {
    GameClassesReferences& level = GameClassesReferences::Instance.Checked();
    EnemyAISystem& system = level.EnemyAISystem.Checked();
    const engine::SplineComputer& track = level.TrackSpline.Checked();
    const double length = track.CalculateLength();
    const engine::Template opponent = engine::Templates::Get(game::content::kOpponentTemplate);
    for (int i = 0; i < extra; ++i) {
        const engine::SplineSample at = track.Evaluate(0.04 + (i / 2) * 9.0 / length);
        const engine::Vec3 place = at.position + at.right * ((i % 2) * 7.0f - 3.5f) + engine::Vec3(0.0f, 0.5f, 0.0f);
        engine::GameObject& car = engine::Templates::Instantiate(opponent, place, at.rotation(), &system.transform());
        for (engine::Behaviour* part : car.GetComponentsInChildren<engine::Behaviour>()) {
            if (auto* initializable = dynamic_cast<IInitializable*>(part)) initializable->Initialize();
        }
    }
    system.Initialize();
    engine::FindObjectOfType<PlacementController>()->Initialize();
}

void RunningRace(benchmark::State& state) {
    const int drivers = static_cast<int>(state.range(0));
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
    engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
    {
        engine::Application app;
        game::content::RegisterAll();
        engine::SceneManager::LoadScene(game::content::kBootScene, engine::LoadSceneMode::Single);
        for (int frame = 0; frame < 120 && !GameClassesReferences::Instance; ++frame) app.RunFrame();
        app.RunFrames(60);
        const int present = static_cast<int>(engine::FindObjectsOfType<DriverInfo>().size());
        if (drivers > present) AddOpponents(drivers - present);
        state.counters["drivers"] = static_cast<double>(engine::FindObjectsOfType<DriverInfo>().size());

        engine::ScriptedInput input;
        input.PointerDown(engine::Vec2(540.0f, 420.0f));
        // The first second brings every pool, list and cache to its size.
        app.RunFrames(60);
        {
            bench_support::AllocationCounter allocations(state);
            for (auto _ : state) app.RunFrames(60);
        }
        state.counters["x_real_time"] = benchmark::Counter(
            static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        // Seconds of CPU per game second and driver: flat when the cost grows linearly.
        state.counters["s_per_driver"] = benchmark::Counter(static_cast<double>(state.iterations()) * drivers,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    engine::Assets::Install(nullptr);
    engine::Prefs::Uninstall();
}
BENCHMARK(RunningRace)->Arg(7)->Arg(20)->Arg(50)->Arg(100)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
