// The particle pass and the post-processing chain on the machine's GL (software GL here: run with
// LIBGL_ALWAYS_SOFTWARE=1 and LP_NUM_THREADS=2 or 4), in a window of a phone's size on SDL's
// offscreen driver. Each iteration is one frame's pass, finished on the GPU (glFinish), so the real
// time is CPU and GPU together; "cpu_ms" is the pass's own CPU time. "Clear" is the bare frame the
// other figures include. A steady frame allocates nothing.
//
//   bench_particle_post_bench --benchmark_filter=Post
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl_gl_window.h"
#include "engine/render/gl/gl_particle_pass.h"
#include "engine/render/gl/gl_post_process.h"
#include "engine/render/particle_system.h"

namespace {

using namespace engine;

// A window of width × 16/9 width with its context current, or a skip when none opens.
std::unique_ptr<SdlGlWindow> OpenWindow(benchmark::State& state, int width) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    WindowSettings settings;
    settings.width = width;
    settings.height = width * 16 / 9;
    try {
        return std::make_unique<SdlGlWindow>(settings);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// A chase camera's view: 6 m behind and 2.5 m above the car at the origin, looking ahead.
FrameView ChaseView(int width, int height) {
    FrameView view;
    const Vec3 eye(0.0f, 2.5f, -6.0f);
    const Vec3 ahead(0.0f, 1.0f, 6.0f);
    view.view = glm::lookAtLH(eye, ahead, Vec3(0.0f, 1.0f, 0.0f));
    view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), float(width) / float(height), 0.3f, 2000.0f);
    view.viewProjection = view.projection * view.view;
    view.cameraPosition = eye;
    view.cameraForward = glm::normalize(ahead - eye);
    view.cameraRight = glm::normalize(glm::cross(Vec3(0.0f, 1.0f, 0.0f), view.cameraForward));
    view.cameraUp = glm::cross(view.cameraForward, view.cameraRight);
    view.width = width;
    view.height = height;
    view.hasCamera = true;
    return view;
}

void ClearFrame(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// What a race shows at once behind and around the car, about 600 particles. Typical: the car's
// exhaust and a little tyre smoke, grass, stretched additive sparks with their glow, a nitro burst,
// the speed lines in the car's space and the smoke of two opponents ahead. Heavy: most of them large
// soft smoke right behind the car, several screens of overdraw.
struct RaceEffects {
    explicit RaceEffects(bool heavy = false) {
        SceneManager::Register("Bench", "", [](Scene&) {});
        SceneManager::LoadScene("Bench");
        Random::InitState(3);
        const Color exhaust(0.75f, 0.8f, 0.9f, 0.55f);
        const Color tyre(0.9f, 0.9f, 0.9f, 0.45f);
        const int smoke = heavy ? 120 : 40;
        Add(Vec3(-0.6f, 0.5f, -2.0f), smoke, 0.5f, exhaust, BlendMode::Alpha, false);
        Add(Vec3(0.6f, 0.5f, -2.0f), smoke, 0.5f, exhaust, BlendMode::Alpha, false);
        Add(Vec3(-1.0f, 0.2f, -1.5f), heavy ? 80 : 40, 0.6f, tyre, BlendMode::Alpha, false);
        Add(Vec3(1.0f, 0.2f, -1.5f), 64, 0.12f, Color(0.35f, 0.6f, 0.2f, 1.0f), BlendMode::Alpha, false);
        for (int i = 0; i < (heavy ? 1 : 3); ++i) {
            Add(Vec3(0.8f - 0.8f * float(i), 0.1f, 0.5f), 64, 0.06f, Color(1.0f, 0.55f, 0.1f, 1.0f),
                BlendMode::Additive, true);
        }
        Add(Vec3(0.8f, 0.1f, 0.5f), 16, 0.35f, Color(1.0f, 0.75f, 0.35f, 0.6f), BlendMode::Additive, false);
        ParticleSystem& lines =
            Add(Vec3(0.0f, 1.5f, 12.0f), heavy ? 120 : 64, 0.05f, Color(1, 1, 1, 0.5f), BlendMode::Alpha, true);
        lines.main.simulationSpace = ParticleSimulationSpace::Local;
        if (!heavy) {
            Add(Vec3(0.0f, 1.0f, 1.0f), 48, 0.35f, Color(0.3f, 0.6f, 1.0f, 0.8f), BlendMode::Alpha, false);
            Add(Vec3(-3.0f, 0.5f, 18.0f), 60, 0.5f, exhaust, BlendMode::Alpha, false);
            Add(Vec3(3.0f, 0.5f, 26.0f), 60, 0.5f, exhaust, BlendMode::Alpha, false);
        }
        for (ParticleSystem* system : systems) system->Emit(system->main.maxParticles);
    }

    ParticleSystem& Add(Vec3 at, int count, float size, Color color, BlendMode blend, bool stretched) {
        GameObject& object = GameObject::Create("Fx");
        object.SetActive(false);
        object.transform().SetPosition(at);
        auto& system = object.AddComponent<ParticleSystem>();
        system.main.playOnAwake = false;
        system.main.maxParticles = count;
        system.main.startLifetime = 100.0f;
        system.main.startSpeed = stretched ? 9.0f : 2.0f;
        system.main.startSize = size;
        system.main.startColor = color;
        system.shape.shape = ParticleShape::Sphere;
        system.shape.radius = stretched ? 1.0f : 0.6f;
        system.rendering.blend = blend;
        system.rendering.mode = stretched ? ParticleRenderMode::Stretched : ParticleRenderMode::Billboard;
        object.SetActive(true);
        systems.push_back(&system);
        return system;
    }

    Application app;
    std::vector<ParticleSystem*> systems;
};

// How many screens' worth of pixels the particles' quads cover (billboards as squares of their size,
// stretched ones by their length): what the pass costs depends on it far more than on their number.
double ScreensCovered(const RaceEffects& effects, const FrameView& view) {
    const float pixelsPerMetreAtOne = float(view.height) / (2.0f * std::tan(glm::radians(30.0f)));
    double pixels = 0;
    for (const ParticleSystem* system : effects.systems) {
        const bool stretched = system->rendering.mode == ParticleRenderMode::Stretched;
        for (const Particle& particle : system->particles()) {
            const Vec3 at = system->WorldPosition(particle);
            const float depth = glm::dot(at - view.cameraPosition, view.cameraForward);
            if (depth < view.nearPlane) continue;
            const float side = particle.size * pixelsPerMetreAtOne / depth;
            const float length = stretched ? (particle.size * system->rendering.lengthScale +
                                              glm::length(particle.velocity) * system->rendering.velocityScale) *
                                                 pixelsPerMetreAtOne / depth
                                           : side;
            pixels += double(side) * double(length);
        }
    }
    return pixels / (double(view.width) * double(view.height));
}

void ReportCpu(benchmark::State& state, double totalMs) {
    state.counters["cpu_ms"] = benchmark::Counter(totalMs / double(state.iterations() ? state.iterations() : 1));
}

void Clear(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    auto window = OpenWindow(state, width);
    if (!window) return;
    const int height = width * 16 / 9;
    for (auto _ : state) {
        ClearFrame(width, height);
        glFinish();
    }
}
BENCHMARK(Clear)->Arg(540)->Arg(720)->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);

void ParticlePass(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    auto window = OpenWindow(state, width);
    if (!window) return;
    const int height = width * 16 / 9;
    RaceEffects effects(state.range(1) != 0);
    GlParticlePass pass;
    const FrameView view = ChaseView(width, height);
    FrameCounters counters;
    for (int warm = 0; warm < 10; ++warm) {
        ClearFrame(width, height);
        pass.Draw(view, counters);
    }
    glFinish();
    state.counters["particles"] = 0;
    state.counters["draws"] = 0;
    state.counters["buffers_created"] = 0;
    double cpuMs = 0;
    int buffers = 0;
    {
        bench_support::AllocationCounter count(state);
        for (auto _ : state) {
            ClearFrame(width, height);
            glDepthMask(GL_FALSE);
            counters.Reset();
            pass.Draw(view, counters);
            glFinish();
            cpuMs += counters.particlesMs;
            buffers += counters.buffersCreated;
        }
    }
    state.counters["particles"] = counters.particles;
    state.counters["draws"] = counters.drawCalls;
    state.counters["screens_covered"] = ScreensCovered(effects, view);
    state.counters["buffers_created"] = buffers;
    ReportCpu(state, cpuMs);
}
BENCHMARK(ParticlePass)
    ->ArgNames({"width", "heavy"})
    ->ArgsProduct({{540, 720}, {0, 1}})
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Neutral costs nothing; Tint is the floor of any other look (one composite pass, one tap a pixel).
enum class Look { Neutral, Speed, Everything, Tint, Aberration, MotionBlur };

PostProcessProfile Profile(Look look) {
    PostProcessProfile profile;
    if (look == Look::Neutral) return profile;
    if (look == Look::Tint) {
        profile.tint = Color(1.0f, 0.95f, 0.9f, 1.0f);
        return profile;
    }
    if (look == Look::Aberration) {
        profile.chromaticAberration = 0.4f;
        return profile;
    }
    if (look == Look::MotionBlur) {
        profile.motionBlur = 0.5f;
        return profile;
    }
    // The race's speed look at full weight.
    profile.vignette = 0.35f;
    profile.chromaticAberration = 0.4f;
    profile.motionBlur = 0.5f;
    if (look == Look::Everything) {
        profile.bloom = 0.6f;
        profile.saturation = 0.2f;
        profile.tint = Color(1.0f, 0.95f, 0.9f, 1.0f);
    }
    return profile;
}

// Begin, the bare frame, End: the chain's cost over "Clear" of the same size.
void PostChain(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const Look look = static_cast<Look>(state.range(1));
    auto window = OpenWindow(state, width);
    if (!window) return;
    const int height = width * 16 / 9;
    GlPostProcess post;
    const PostProcessProfile profile = Profile(look);
    FrameView view;
    view.width = width;
    view.height = height;
    FrameCounters counters;
    for (int warm = 0; warm < 5; ++warm) {
        post.Begin(profile, width, height, counters);
        ClearFrame(width, height);
        post.End(view, counters);
    }
    glFinish();
    state.counters["passes"] = 0;
    double cpuMs = 0;
    {
        bench_support::AllocationCounter count(state);
        for (auto _ : state) {
            counters.Reset();
            if (post.Begin(profile, width, height, counters)) {
                glViewport(0, 0, width, height);
                glDepthMask(GL_TRUE);
                glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                ClearFrame(width, height);
            }
            post.End(view, counters);
            glFinish();
            cpuMs += counters.postMs;
        }
    }
    state.counters["passes"] = look == Look::Neutral ? 0 : post.lastPasses();
    ReportCpu(state, cpuMs);
}
BENCHMARK(PostChain)
    ->ArgNames({"width", "look"})
    ->ArgsProduct({{540, 720}, {0, 1, 2, 3, 4, 5}})
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A race frame's share of both passes: the particles drawn straight into the window (no look) or
// into the chain's own target and composed with the speed look at full weight. The window may be
// multisampled where the chain's target is not, so the particles can cost less under the look.
void RaceFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const bool speedLook = state.range(1) != 0;
    auto window = OpenWindow(state, width);
    if (!window) return;
    const int height = width * 16 / 9;
    RaceEffects effects;
    GlParticlePass particles;
    GlPostProcess post;
    const PostProcessProfile profile = speedLook ? Profile(Look::Speed) : PostProcessProfile{};
    const FrameView view = ChaseView(width, height);
    FrameCounters counters;
    const auto frame = [&] {
        counters.Reset();
        post.Begin(profile, width, height, counters);
        glDepthMask(GL_TRUE);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        particles.Draw(view, counters);
        post.End(view, counters);
        glFinish();
    };
    for (int warm = 0; warm < 5; ++warm) frame();
    state.counters["multisampled"] = window->multisampled() ? 1 : 0;
    double cpuMs = 0;
    {
        bench_support::AllocationCounter count(state);
        for (auto _ : state) {
            frame();
            cpuMs += counters.particlesMs + counters.postMs;
        }
    }
    ReportCpu(state, cpuMs);
}
BENCHMARK(RaceFrame)
    ->ArgNames({"width", "speed_look"})
    ->ArgsProduct({{540, 720}, {0, 1}})
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Making the chain's programs once, as the renderer does when its context comes up.
void PostSetUp(benchmark::State& state) {
    auto window = OpenWindow(state, 540);
    if (!window) return;
    for (auto _ : state) {
        GlPostProcess post;
        GlParticlePass particles;
        glFinish();
    }
}
BENCHMARK(PostSetUp)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
