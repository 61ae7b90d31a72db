// The vehicle feedback's hot paths: laying skid-mark sections (every wheel, every physics step while it
// slides) and the sparks of cars in contact (every physics report and every frame while they rub). Each
// must allocate nothing once running: allocs_per_iteration counts the heap allocations of each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/content/content.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/pooling/pooling_manager.h"
#include "game/pooling/scriptable_pooling.h"
#include "game/services/settings_manager.h"
#include "game/vehicle/hit_vfx.h"
#include "game/vehicle/skidmarks.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Used for the cars' own layer and for the sparks' collision mask; the two must agree for the
// rivals to count as cars.
constexpr int kCarLayer = 10;

// A registry with its bus, settings and a pool of the game's spark effects, in the manager scene.
class SparkWorld {
public:
    SparkWorld() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        // Must come before the Templates::Get calls below, which look the effects up by name.
        game::content::RegisterPoolTemplates();
        engine::SceneManager::Register("ManagerScene", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("ManagerScene");
        auto& registry = GameObject::Create("MainManager").AddComponent<Vorn::Managers::MainManager>(false);
        registry.eventManager = std::make_unique<Vorn::Managers::Events::EventManager>();
        registry.eventManager->Initialize();
        // The registry gets the address of a member of this object, as the pool does with table
        // further down.
        registry.settingsManager = &settings;
        GameObject& managerObject = GameObject::Create("PoolingManager");
        auto& pool = managerObject.AddComponent<Vorn::Managers::PoolingManager>();
        pool.poolParent = &managerObject.CreateChild("PoolParent");
        for (const char* name : {"Currency", "CurrencyDropElement", "CurrencyText", "CarFrictionVFX"}) {
            Vorn::Managers::Pool::PoolObject kind;
            kind.poolName = name;
            kind.objectTemplate = engine::Templates::Get(name);
            // Only the friction effect is stocked, with 8 objects, more than the three rivals of
            // the largest benchmark here. The other kinds are listed but start with none.
            kind.objectCount = std::string(name) == "CarFrictionVFX" ? 8 : 0;
            kind.goBackOnDisable = true;
            table.poolObjects.push_back(kind);
        }
        pool.poolingData = &table;
        registry.poolingManager = &pool;
        // Runs last, when the parent object and the table of kinds are set.
        pool.Initialize();
    }
    // The settings and the table are declared after the application and so are destroyed before
    // it. Shutting down here ends the scene while its pointers to both are still good.
    ~SparkWorld() { app.Shutdown(); }

    // The car belongs to the scene. It has no gravity, so it stays at its height without any
    // ground, and its box is 1 wide, 1 high and 2 long.
    GameObject& Car(const char* name, const Vec3& at) {
        GameObject& car = GameObject::Create(name);
        car.SetLayer(kCarLayer);
        car.transform().SetPosition(at);
        auto& body = car.AddComponent<engine::Rigidbody>();
        car.AddComponent<engine::BoxCollider>().SetSize(Vec3(1.0f, 1.0f, 2.0f));
        body.SetUseGravity(false);
        return car;
    }

    engine::Application app;
    Vorn::Managers::SettingsManager settings;
    Vorn::Managers::Pool::ScriptablePooling table;
};

// Four wheels sliding along a curve, one section each per iteration; the ring wraps every 512 iterations.
void BM_SkidmarksAddSections(benchmark::State& state) {
    engine::Application app;
    engine::SceneManager::Register("Track", "", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Track");
    auto& marks = GameObject::Create("Skidmarks").AddComponent<Torvik::Skidmarks>();
    // One chain per wheel: -1 means there is no earlier section to join, and afterwards each
    // call's result is handed to the same wheel's next call.
    int32_t last[4] = {-1, -1, -1, -1};
    float travelled = 0.0f;
    const Vec3 up(0.0f, 1.0f, 0.0f);
    // 4096 rounds take the ring through eight wraps, so the measured loop only overwrites sections
    // that have been used before.
    for (int i = 0; i < 4096; ++i) {
        travelled += 0.3f;
        for (int w = 0; w < 4; ++w) {
            // The wheels are 1.5 apart, and the sine swings all of them sideways together as the
            // distance grows.
            last[w] = marks.AddSkidMark(Vec3(w * 1.5f + std::sin(travelled * 0.1f), 0.0f, travelled), up,
                                        0.8f, last[w]);
        }
    }
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        travelled += 0.3f;
        for (int w = 0; w < 4; ++w) {
            last[w] = marks.AddSkidMark(Vec3(w * 1.5f + std::sin(travelled * 0.1f), 0.0f, travelled), up,
                                        0.8f, last[w]);
        }
        benchmark::DoNotOptimize(last);
    }
    bench_support::ReportAllocations(state, before);
    // Four sections are laid per iteration, so the item rate is sections per second.
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_SkidmarksAddSections);

// Makes LateUpdate callable from the benchmark, which places the effects directly without running
// a frame.
class BenchHitVfx : public HitVfx {
public:
    using HitVfx::LateUpdate;
};

// Three rivals in contact: per iteration each one's physics report with four points, then the frame's
// placement of the three effects.
void BM_HitVfxReportsAndPlacement(benchmark::State& state) {
    SparkWorld world;
    GameObject& player = world.Car("Player", Vec3(0.0f));
    auto& sparks = player.AddComponent<BenchHitVfx>();
    sparks.collisionLayer = engine::LayerMask::Of(kCarLayer);
    engine::Collision reports[3];
    for (int r = 0; r < 3; ++r) {
        // The rivals stand at x 5, 10 and 15, well clear of the player. No frame is run, so the
        // only contacts are the reports written by hand below.
        GameObject& rival =
            world.Car(("Rival" + std::to_string(r)).c_str(), Vec3(5.0f * (r + 1), 0.0f, 0.0f));
        reports[r].collider = rival.GetComponent<engine::BoxCollider>();
        reports[r].gameObject = &rival;
        for (int p = 0; p < 4; ++p) {
            engine::ContactPoint contact;
            contact.point = Vec3(0.5f, 0.1f * p, 0.2f * r);
            contact.separation = -0.01f;
            contact.otherCollider = reports[r].collider;
            reports[r].contacts.push_back(contact);
        }
        // Two reports per rival before counting, so that both the first contact and a repeated one
        // have been handled once.
        sparks.UpdateHitDataList(reports[r]);
        sparks.UpdateHitDataList(reports[r]);
    }
    const long before = bench_support::AllocationCount();
    float wobble = 0.0f;
    for (auto _ : state) {
        wobble += 0.001f;
        for (auto& report : reports) {
            // Shifts one contact point a little each time, so the reports are not identical from
            // one iteration to the next.
            report.contacts[0].point.z = wobble;
            sparks.UpdateHitDataList(report);
        }
        // One placement follows the three reports, like a frame after its physics step.
        sparks.LateUpdate();
    }
    bench_support::ReportAllocations(state, before);
    // The number of contacts being tracked at the end, which shows that the loop had something to
    // place.
    state.counters["entries"] = static_cast<double>(sparks.hitDatas.size());
}
BENCHMARK(BM_HitVfxReportsAndPlacement);

// Two rivals pressed against the player car by the physics world, whole frames: contact reports, the
// sparks' placement and the simulation of their particles.
void BM_HitVfxRubbingCarsFrame(benchmark::State& state) {
    SparkWorld world;
    GameObject& player = world.Car("Player", Vec3(0.0f));
    // A kinematic body is not moved by contacts, so the player stays put while both sides push on
    // it.
    player.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto& sparks = player.AddComponent<HitVfx>();
    sparks.collisionLayer = engine::LayerMask::Of(kCarLayer);
    engine::Rigidbody* rivals[2];
    for (int side = 0; side < 2; ++side) {
        // With boxes 1 wide, the inner faces of the rivals start at 0.7 and the player's sides at
        // 0.5. The gap of 0.2 closes in about 0.1 seconds at speed 2.
        const float x = side == 0 ? -1.2f : 1.2f;
        rivals[side] =
            world.Car(side == 0 ? "Left" : "Right", Vec3(x, 0.0f, 0.0f)).GetComponent<engine::Rigidbody>();
    }
    // Contact takes the speed out of the rivals, so it is set again before every frame to keep
    // them pressed on.
    auto press = [&] {
        rivals[0]->SetVelocity(Vec3(2.0f, 0.0f, 0.0f));
        rivals[1]->SetVelocity(Vec3(-2.0f, 0.0f, 0.0f));
    };
    // Lets the cars meet and the sparks and their particles build up before allocations are
    // counted.
    for (int i = 0; i < 120; ++i) {
        press();
        world.app.RunFrame();
    }
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        press();
        world.app.RunFrame();
    }
    bench_support::ReportAllocations(state, before);
    state.counters["entries"] = static_cast<double>(sparks.hitDatas.size());
}
BENCHMARK(BM_HitVfxRubbingCarsFrame);

}  // namespace

BENCHMARK_MAIN();
