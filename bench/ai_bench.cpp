// A hundred opponents on a real level's track: one physics step of their drivers (projection onto the
// spline, the turn toward it, the speed model, the two sideways pushes, the rider's animators), with and
// without the physics world's own step. A steady field allocates nothing per step; the cost per opponent
// stays flat with the field's size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/headless_platform.h"
#include "engine/spline/path_generator.h"
#include "engine/spline/spline_computer.h"
#include "game/content/car_models.h"
#include "game/content/level_file.h"
#include "game/content/level_physics.h"
#include "game/core/game_classes_references.h"
#include "game/core/level_initializable_check.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/ai_component_info.h"
#include "game/race/ai_difficulty_settings.h"
#include "game/race/ai_drive_data.h"
#include "game/race/ai_move_controller.h"
#include "game/race/character_animators_controller.h"
#include "game/race/driver_info.h"
#include "game/race/enemy_ai_system.h"
#include "game/race/level_info.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Shared by the platform, the fixed delta time, the drivers and the physics step, so all four
// advance together. At 0.01 s, the 1500 warm-up steps are 15 simulated seconds.
constexpr float kStep = 0.01f;

// Builds a warmed-up field in its constructor; each later step is Drive and then PhysicsStep. The
// scene builders capture `this`, so a Field must stay at one address while it is in use.
class Field {
public:
    explicit Field(int count) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        // The database must be installed before the two loads below, whose results are kept as
        // plain pointers for the Field's lifetime.
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
        engine::Time::SetFixedDeltaTime(kStep);
        file = &engine::Assets::Load<game::content::LevelFile>("levels/Level05");
        drive = &engine::Assets::Load<AIDriveData>("managers/AIDriveData");
        engine::SceneManager::Register("BenchManagers", "", [this](engine::Scene& scene) {
            registry = &scene.CreateGameObject("registry").AddComponent<Vorn::Managers::MainManager>(false);
        });
        engine::SceneManager::Register("BenchLevel", "",
                                       [this, count](engine::Scene& scene) { Build(scene, count); });
        // Loading this scene runs its builder, which sets `registry`; the next line dereferences
        // it, so the load cannot move down.
        engine::SceneManager::LoadScene("BenchManagers", engine::LoadSceneMode::Single);
        registry->eventManager = std::make_unique<Vorn::Managers::Events::EventManager>();
        registry->eventManager->Initialize();
        // Additive keeps the managers scene loaded beside the level. Build fills `drivers` during
        // this call, before the loop below starts them.
        level = engine::SceneManager::LoadScene("BenchLevel", engine::LoadSceneMode::Additive);
        // Root 0 is the "Level" object, the only root Build creates. Its initialisation pass is
        // run by hand here, ahead of any driver's GameActive.
        level->GetRoot(0).GetComponent<LevelInitializableCheck>()->LevelInitialized();
        for (AIMoveController* driver : drivers) driver->GameActive();
        // Long enough for every car to reach its top speed and every buffer its working size.
        for (int i = 0; i < 1500; ++i) {
            Drive();
            PhysicsStep();
        }
    }
    ~Field() {
        // The application goes down while the assets and `difficulty`, which the level's
        // components point to, still exist; only then is the database removed.
        app.Shutdown();
        engine::Assets::Install(nullptr);
    }

    void Drive() {
        for (AIMoveController* driver : drivers) driver->Step(kStep);
    }

    // The physics step, and cars near the finish put back on the grid, as a respawn would.
    void PhysicsStep() {
        engine::PhysicsWorld::Current().Step(kStep);
        // Slot i belongs to driver i for good, so a car past 0.9 of the track returns to the place
        // it started from.
        for (size_t i = 0; i < drivers.size(); ++i) {
            if (drivers[i]->Result().percent > 0.9) Place(i);
        }
    }

private:
    // Order matters: the track needs its points before the road is built on it, and Place needs
    // both the track and the finished `drivers` list.
    void Build(engine::Scene& scene, int count) {
        GameObject& root = scene.CreateGameObject("Level");
        root.AddComponent<LevelInitializableCheck>();
        auto& references = root.CreateChild("GameClassesReferences").AddComponent<GameClassesReferences>();
        auto& info = root.CreateChild("LevelInfo").AddComponent<LevelInfo>();
        difficulty.EnemyStartSpeedDatas = {{46, 3.5f}, {44, 3.3f}, {42, 3.1f}};
        difficulty.SpeedChangeDatas = {{0.5f}};
        // A pointer to the Field's own member, not a copy, so the Field must outlive the level.
        info.AIDifficultySettings = &difficulty;
        GameObject& trackObject = root.CreateChild("TrackSpline");
        track = &trackObject.AddComponent<engine::SplineComputer>();
        std::vector<engine::SplineComputer::Point> points;
        for (const auto& p : file->spline.points) points.push_back({p.position});
        track->SetSampleRate(file->spline.sampleRate);
        track->SetPoints(points);
        GameObject& road = root.CreateChild("Road");
        auto& surface = road.AddComponent<engine::PathGenerator>();
        surface.SetSpline(track);
        // The file's width is doubled: a roadWidth of 12 gives 24 here. Place puts cars up to 10
        // units either side of the centre line.
        surface.SetWidth(file->roadWidth * 2.0f);
        surface.SetThickness(0.5f);
        // The collider takes the generated mesh, so spline, width and thickness have to be set
        // first.
        game::content::AddRoadCollider(road, surface.mesh());
        references.EnemyAISystem = &root.CreateChild("EnemyAISystem").AddComponent<EnemyAISystem>();
        for (int i = 0; i < count; ++i) AddOpponent(references.EnemyAISystem->gameObject());
        for (size_t i = 0; i < drivers.size(); ++i) Place(i);
    }

    void AddOpponent(GameObject& system) {
        GameObject& car = system.CreateChild("Opponent");
        auto& capsule = car.AddComponent<engine::CapsuleCollider>();
        capsule.SetDirection(2);
        capsule.SetRadius(0.6f);
        capsule.SetHeight(3.0f);
        // The centre's height equals the radius, 0.6, so a capsule lying along axis 2 has its
        // underside level with the car's origin, the point Place puts on the spline.
        capsule.SetCenter(Vec3(0.0f, 0.6f, 0.0f));
        auto& body = car.AddComponent<engine::Rigidbody>();
        body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        game::content::CarModel model = game::content::BuildCar(car, game::content::CarLook::Opponent());
        auto& animators = car.AddComponent<CharacterAnimatorsController>();
        animators.characterAnimator = model.riderAnimator;
        animators.parentAnimator = model.parentAnimator;
        auto& driver = car.AddComponent<AIMoveController>();
        // This component ties the car together: it holds plain pointers to parts of the same car,
        // plus the drive data that all cars share.
        auto& parts = car.AddComponent<AIComponentInfo>();
        parts.AIDriveData = drive;
        parts.CharacterAnimatorsController = &animators;
        parts.CharacterRigidbody = &body;
        parts.AIMoveController = &driver;
        parts.AITransform = &car.transform();
        car.AddComponent<DriverInfo>();
        drivers.push_back(&driver);
    }

    // A grid of rows of five across the road over the first stretch of the track.
    void Place(size_t index) {
        const double length = track->CalculateLength();
        // Evaluate takes a fraction of the track, so the 8-unit row spacing is divided by the
        // length. The integer division picks the row: on a 1600-unit track, index 7 is in row 1,
        // at 0.02 + 8 / 1600 = 0.025.
        const engine::SplineSample at = track->Evaluate(0.02 + double(index / 5) * 8.0 / length);
        // Columns 0 to 4 sit at -10, -5, 0, 5 and 10 units along the track's right; index 7 is
        // column 2, on the centre line.
        const Vec3 position = at.position + at.right * (float(index % 5) * 5.0f - 10.0f);
        engine::Rigidbody& body = *drivers[index]->GetComponent<engine::Rigidbody>();
        body.SetPosition(position);
        body.SetRotation(at.rotation());
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    engine::Application app{std::make_unique<engine::HeadlessPlatform>(kStep)};
    const game::content::LevelFile* file = nullptr;
    AIDriveData* drive = nullptr;
    AIDifficultySettings difficulty;
    Vorn::Managers::MainManager* registry = nullptr;
    engine::Ref<engine::Scene> level;
    engine::SplineComputer* track = nullptr;
    // Creation order; the index doubles as the grid slot in Place.
    std::vector<AIMoveController*> drivers;
};

// The drivers' own work for one step of the whole field; the physics world steps between iterations,
// outside the timing, so that the cars keep moving along the track.
void AIDriversStep(benchmark::State& state) {
    // Building and warming up the field happens here, before the timed loop.
    Field field(static_cast<int>(state.range(0)));
    long driverAllocations = 0;
    for (auto _ : state) {
        // The count brackets Drive alone, so allocations made by the physics step or by respawns
        // are left out.
        const long before = bench_support::AllocationCount();
        field.Drive();
        driverAllocations += bench_support::AllocationCount() - before;
        state.PauseTiming();
        field.PhysicsStep();
        state.ResumeTiming();
    }
    state.counters["allocs_per_iteration"] =
        benchmark::Counter(double(driverAllocations), benchmark::Counter::kAvgIterations);
    // The flags turn the count into time per opponent per step: 100 opponents at 200 us an
    // iteration show as 2 us. Equal values across the field sizes mean the cost grows linearly.
    state.counters["per_opponent"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(AIDriversStep)->Arg(7)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// The drivers and the physics world together: a whole physics step of a field of opponents.
void AIFieldPhysicsStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    // Taken after the warm-up, so its allocations are not counted. Unlike AIDriversStep, both the
    // count and the timing here include the physics step and the respawns.
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        field.Drive();
        field.PhysicsStep();
    }
    bench_support::ReportAllocations(state, before);
    state.counters["per_opponent"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(AIFieldPhysicsStep)->Arg(7)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
