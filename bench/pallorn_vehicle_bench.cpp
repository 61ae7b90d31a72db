// The raycast car's physics step on the proving ground: its four sphere casts, spring, drive, brake and
// friction forces, wheel visuals and skid feeding, its four wheels' skid emitters laying trails into the
// ring, and Bullet stepping the car, all at the game's fixed step. The car is kept in a braked spin, so
// that every wheel slides and writes a trail section and smokes on most steps.
//
// Budget: one vehicle step at most 20 µs (us_per_step), and no heap allocation in a running step
// (allocs_per_step), with the skid ring wrapping many times over.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "alloc_counter.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/find_objects.h"
#include "engine/core/log.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/gamepad.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/content/content.h"
#include "game/content/proving_ground.h"
#include "game/vehicle/pallorn_vehicle_controller.h"
#include "game/vehicle/skidmarks.h"

namespace {

using engine::Vec3;

class ProvingGround {
public:
    ProvingGround() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
        game::content::RegisterAll();
        engine::SceneManager::LoadScene(game::content::kProvingGroundScene, engine::LoadSceneMode::Single);
        app.RunFrames(60);
        car = engine::FindObjectOfType<Torvik::PallornVehicleController>();
        body = car->rb.Get();
    }
    ~ProvingGround() {
        app.Shutdown();
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
    }
    ProvingGround(const ProvingGround&) = delete;
    ProvingGround& operator=(const ProvingGround&) = delete;

    // Back on the pad at speed, with the brake and full lock still held: another spin.
    void Relaunch() {
        body->SetPosition(game::content::kProvingGroundStart);
        body->SetRotation(engine::Quaternion::identity());
        body->SetAngularVelocity(Vec3(0.0f));
        body->SetVelocity(Vec3(0.0f, 0.0f, 30.0f));
    }

    engine::Application app;
    Torvik::PallornVehicleController* car = nullptr;
    engine::Rigidbody* body = nullptr;
};

constexpr int kFramesPerSpin = 90;

void BM_PallornVehicleStep(benchmark::State& state) {
    ProvingGround ground;
    engine::ScriptedInput input;
    input.SetGamepadAxis(engine::GamepadAxis::LeftStickX, 1.0f);
    input.KeyDown(engine::KeyCode::Space);
    // Warm up through a few spins, so that the ring has wrapped and every lazy buffer is made.
    for (int spin = 0; spin < 8; ++spin) {
        ground.Relaunch();
        ground.app.RunFrames(kFramesPerSpin);
    }
    const Torvik::Skidmarks& marks = *ground.car->SkidmarkRenderer();
    int frame = 0;
    long steps = 0;
    long sections = 0;
    int32_t lastIndex = marks.NextIndex();
    double seconds = 0.0;
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        if (frame++ % kFramesPerSpin == 0) ground.Relaunch();
        const float fixedBefore = engine::Time::fixedTime();
        const auto start = std::chrono::steady_clock::now();
        ground.app.RunFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        steps += std::lround((engine::Time::fixedTime() - fixedBefore) / engine::Time::fixedDeltaTime());
        sections += (marks.NextIndex() - lastIndex + Torvik::Skidmarks::MaxSkidMarks) %
                    Torvik::Skidmarks::MaxSkidMarks;
        lastIndex = marks.NextIndex();
    }
    const long allocations = bench_support::AllocationCount() - before;
    const double perStep = steps > 0 ? 1.0 / static_cast<double>(steps) : 0.0;
    state.counters["us_per_step"] = seconds * 1e6 * perStep;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) * perStep;
    state.counters["sections_per_step"] = static_cast<double>(sections) * perStep;
}
BENCHMARK(BM_PallornVehicleStep)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
