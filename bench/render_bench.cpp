// The per-frame work of the render data: particle systems simulated by the frame loop (the race shows
// smoke, grass, sparks and speed lines at once) and animators posing riders and cameras. Each frame
// must allocate nothing once the effects are set up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace {

using bench_support::AllocationCounter;

using namespace engine;

class BenchScene {
public:
    BenchScene() {
        SceneManager::Register("Bench", "", [](Scene&) {});
        SceneManager::LoadScene("Bench");
        Random::InitState(1);
    }
    Application app;
};

// 50 full systems of 256 particles with every per-particle module switched on, moving through the world.
void BM_Particles50x256PerFrame(benchmark::State& state) {
    BenchScene scene;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 50; ++i) {
        GameObject& object = GameObject::Create("fx");
        object.SetActive(false);
        auto& ps = object.AddComponent<ParticleSystem>();
        ps.main.maxParticles = 256;
        ps.main.startLifetime = 2;
        ps.main.gravityModifier = 0.3f;
        ps.main.simulationSpace = i % 2 ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
        ps.emission.rateOverTime = 200;  // more than the room: the systems stay full
        ps.shape.shape = static_cast<ParticleShape>(i % 4);
        ps.colorOverLifetime.enabled = true;
        ps.colorOverLifetime.color = Gradient(Color::white(), Color::clear());
        ps.sizeOverLifetime.enabled = true;
        ps.sizeOverLifetime.size = AnimationCurve::EaseInOut(0, 1, 1, 0);
        object.SetActive(true);
        systems.push_back(&ps);
    }
    scene.app.RunFrames(180);         // fill up
    state.counters["particles"] = 0;  // the counter map allocates on a new key; not inside the count
    {
        int frame = 0;
        AllocationCounter count(state);
        for (auto _ : state) {
            for (ParticleSystem* ps : systems)
                ps->transform().SetPosition(Vec3(0.1f * static_cast<float>(frame), 0, 0));
            scene.app.RunFrame();
            ++frame;
        }
    }
    int live = 0;
    for (ParticleSystem* ps : systems) live += ps->particleCount();
    state.counters["particles"] = live;
}
BENCHMARK(BM_Particles50x256PerFrame);

AnimationClipRef Hold(const char* name, const char* path, Vec3 position, Vec3 euler) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->loop = true;
    clip->tracks.push_back(
        {path, AnimatedProperty::LocalPosition, {{0.0f, Vec3(0)}, {0.5f, position}, {1.0f, Vec3(0)}}});
    clip->tracks.push_back({path, AnimatedProperty::LocalEulerAngles, {{0.0f, Vec3(0)}, {1.0f, euler}}});
    clip->tracks.push_back(
        {"Rider/Head", AnimatedProperty::LocalScale, {{0.0f, Vec3(1)}, {1.0f, Vec3(1.1f)}}});
    return clip;
}

// 20 riders, each tilted by a blend tree every frame and switched between riding and boosting by
// triggers, so that crossfades are running much of the time.
void BM_Animators20PerFrame(benchmark::State& state) {
    BenchScene scene;
    auto controller = std::make_shared<AnimatorController>();
    controller->floatParameters = {"RiderBlend"};
    controller->triggerParameters = {"NosBlend", "RideBlend"};
    controller->states = {{"Ride", nullptr,
                           BlendTree1D{"RiderBlend",
                                       {{-1.0f, Hold("Left", "Rider", {-0.3f, 0, 0}, {0, 0, 25})},
                                        {0.0f, Hold("Up", "Rider", {0, 0.1f, 0}, {0, 0, 0})},
                                        {1.0f, Hold("Right", "Rider", {0.3f, 0, 0}, {0, 0, -25})}}}},
                          {"Nos", Hold("Nos", "Rider", {0, -0.2f, 0.2f}, {20, 0, 0})}};
    controller->transitions = {{"Ride", "Nos", "NosBlend", 0.25f}, {"Nos", "Ride", "RideBlend", 0.25f}};
    std::vector<Animator*> animators;
    for (int i = 0; i < 20; ++i) {
        GameObject& bike = GameObject::Create("Bike");
        bike.CreateChild("Rider").CreateChild("Head");
        auto& animator = bike.AddComponent<Animator>();
        animator.SetController(controller);
        animators.push_back(&animator);
    }
    scene.app.RunFrames(10);
    int frame = 0;
    AllocationCounter count(state);
    for (auto _ : state) {
        for (size_t i = 0; i < animators.size(); ++i) {
            Animator& a = *animators[i];
            a.SetFloat("RiderBlend", std::sin(0.05f * static_cast<float>(frame + static_cast<int>(i))));
            if ((frame + static_cast<int>(i)) % 40 == 0) a.SetTrigger("NosBlend");
            if ((frame + static_cast<int>(i)) % 40 == 20) a.SetTrigger("RideBlend");
        }
        scene.app.RunFrame();
        ++frame;
    }
}
BENCHMARK(BM_Animators20PerFrame);

}  // namespace

BENCHMARK_MAIN();
