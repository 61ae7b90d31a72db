// The physics world at race load: 7 capsule cars of 1 kg driven along a road mesh of 4,000 triangles, each
// with a behaviour that hears its contacts with the road. One step of 1/100 s must stay within 50 µs and,
// after warm-up, allocate nothing: neither through operator new nor inside the simulation library.
// Ground probes (a ray and a sphere cast onto the road) are measured on the same world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/mesh.h"

namespace {

using engine::Vec3;

constexpr float kStep = 0.01f;
constexpr float kRoadHalfLength = 250.0f;

float RoadHeight(float z) { return 0.3f * std::sin(z * 0.05f); }

// 8 lanes of 1.5 m across and 250 rows of 2 m along: 4,000 triangles with a gentle swell.
std::shared_ptr<engine::Mesh> Road() {
    auto mesh = std::make_shared<engine::Mesh>();
    const int across = 9;
    const int along = 251;
    for (int z = 0; z < along; ++z) {
        for (int x = 0; x < across; ++x) {
            float pz = float(z) * 2.0f - kRoadHalfLength;
            mesh->positions.push_back(Vec3(float(x) * 1.5f - 6.0f, RoadHeight(pz), pz));
        }
    }
    for (int z = 0; z + 1 < along; ++z) {
        for (int x = 0; x + 1 < across; ++x) {
            uint32_t a = uint32_t(z * across + x), b = a + 1, c = a + uint32_t(across), d = c + 1;
            mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

// Keeps its car in its lane near cruising speed and listens to its contacts, as a vehicle controller would.
class Driver : public engine::Behaviour {
public:
    float cruise = 20.0f;
    float lane = 0.0f;
    int contacts = 0;

    void Drive(engine::Rigidbody& body) {
        const Vec3 p = body.position();
        const Vec3 v = body.velocity();
        body.AddForce(Vec3((lane - p.x) * 4.0f - v.x * 2.0f, 0.0f, (cruise - v.z) * 2.0f),
                      engine::ForceMode::Acceleration);
        // Past the end of the road the car is put back on it at its start, as a respawn does.
        if (p.z > kRoadHalfLength - 20.0f) {
            const float z = -kRoadHalfLength + 20.0f;
            transform().SetPosition(Vec3(lane, RoadHeight(z) + 0.51f, z));
        }
    }

protected:
    void OnCollisionStay(const engine::Collision& collision) override {
        contacts += int(collision.contactCount());
    }
};

struct Race {
    engine::Application app{std::make_unique<engine::HeadlessPlatform>(kStep)};
    std::vector<engine::Rigidbody*> cars;
    std::vector<Driver*> drivers;

    Race() {
        engine::Time::SetFixedDeltaTime(kStep);
        engine::SceneManager::Register("Race", "", [this](engine::Scene& scene) {
            scene.CreateGameObject("Road").AddComponent<engine::MeshCollider>().SetSharedMesh(Road());
            for (int i = 0; i < 7; ++i) {
                engine::GameObject& car = scene.CreateGameObject("Car");
                car.transform().SetPosition(Vec3(-4.5f + 1.5f * float(i), 1.2f, -200.0f + 3.0f * float(i)));
                auto& capsule = car.AddComponent<engine::CapsuleCollider>();
                capsule.SetDirection(2);
                capsule.SetRadius(0.5f);
                capsule.SetHeight(2.0f);
                auto& body = car.AddComponent<engine::Rigidbody>();
                body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
                cars.push_back(&body);
                auto& driver = car.AddComponent<Driver>();
                driver.cruise = 18.0f + float(i);
                driver.lane = -4.5f + 1.5f * float(i);
                drivers.push_back(&driver);
            }
        });
        engine::SceneManager::LoadScene("Race");
        // Twenty seconds of racing let every array inside the simulation reach its working size.
        for (int i = 0; i < 2000; ++i) Step();
    }

    void Step() {
        for (size_t i = 0; i < cars.size(); ++i) drivers[i]->Drive(*cars[i]);
        engine::PhysicsWorld::Current().Step(kStep);
    }
};

void PhysicsStep(benchmark::State& state) {
    Race race;
    const long before = bench_support::AllocationCount();
    const uint64_t simulationBefore = engine::PhysicsWorld::simulationAllocations();
    for (auto _ : state) race.Step();
    const double steps = double(state.iterations());
    bench_support::ReportAllocations(state, before);
    state.counters["bullet_allocs_per_step"] =
        benchmark::Counter(double(engine::PhysicsWorld::simulationAllocations() - simulationBefore) / steps);
    int contacts = 0;
    for (Driver* d : race.drivers) contacts += d->contacts;
    state.counters["contacts_per_step"] = benchmark::Counter(double(contacts) / (steps + 2000.0));
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond);

template <bool sphere>
void GroundProbe(benchmark::State& state) {
    Race race;
    const long before = bench_support::AllocationCount();
    engine::RaycastHit hit;
    float x = -5.0f;
    for (auto _ : state) {
        x = x > 5.0f ? -5.0f : x + 0.37f;
        const Vec3 origin(x, 3.0f, 40.0f + x);
        if constexpr (sphere) {
            benchmark::DoNotOptimize(engine::Physics::SphereCast(origin, 0.4f, Vec3(0, -1, 0), hit, 10.0f));
        } else {
            benchmark::DoNotOptimize(engine::Physics::Raycast(origin, Vec3(0, -1, 0), hit, 10.0f));
        }
    }
    bench_support::ReportAllocations(state, before);
}
BENCHMARK_TEMPLATE(GroundProbe, false)->Name("Raycast")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(GroundProbe, true)->Name("SphereCast")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
