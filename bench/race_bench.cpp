// The game's race, headless, as the executable runs it: every shipped level started straight from
// boot, the player holding the throttle, a field of 7, 20, 50 or 100 drivers (the level's own six
// opponents, fewer, or more on a start grid of their own), every race system live, at 60 frames and 100
// physics steps per second. One benchmark is one level with one field, played from the start signal
// until the player crosses the finish line (at most two minutes of game time).
//
// Reported per run: CPU per simulated second (cpu_ms_per_s), the longest frame from the level's load to
// the finish, the race's first included (max_frame_ms), the frame that loads the level (load_frame_ms),
// heap allocations (ours and the physics library's) per frame after the race's first second up to the
// finish (allocs/frame), those of the frame the player finishes in, which stores the result and opens
// its panel (finish_frame_allocs), game seconds raced, and the standings at the finish (the player's
// place, and a digest of every driver's place and progress: a change that is to leave the race as it
// was must leave both as they were). At exit a table gives the same figures over
// every level per field size. A few seconds of an unmeasured race go first (see main).
// Budgets over all levels: 7 drivers at most 2.4 ms per simulated second, 20 drivers at most 8 ms, a
// cost that grows no faster than the field up to 100 drivers, no allocation per frame after the first
// second, no frame over 4 ms.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/find_objects.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/content/content.h"
#include "game/content/race_templates.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/driver_info.h"
#include "game/race/race_field.h"

namespace {

constexpr int kLevels = 8;
constexpr int kFramesPerSecond = 60;
constexpr int kLongestRaceFrames = 120 * kFramesPerSecond;
// Frames before the start signal: the level shows its menu until the pointer goes down.
constexpr int kBootFrames = 240;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The race's start and the player's finish, from the game's own events.
class RaceWatch {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;
    using Callback = Vorn::Managers::Events::EventManager::SimpleCallback;
    RaceWatch() {
        Bus().Register(EventTypes::LevelStart, Callback(this, &RaceWatch::Started), false);
        Bus().Register(EventTypes::LevelSuccess, Callback(this, &RaceWatch::Finished), false);
    }
    ~RaceWatch() {
        if (engine::FindObjectOfType<Vorn::Managers::MainManager>()) {
            Bus().Unregister(EventTypes::LevelStart, Callback(this, &RaceWatch::Started));
            Bus().Unregister(EventTypes::LevelSuccess, Callback(this, &RaceWatch::Finished));
        }
    }
    RaceWatch(const RaceWatch&) = delete;
    RaceWatch& operator=(const RaceWatch&) = delete;
    bool started = false;
    bool finished = false;

private:
    static Vorn::Managers::Events::EventManager& Bus() {
        return Vorn::Managers::MainManager::Instance()->EventManager();
    }
    void Started(EventArgs*) { started = true; }
    void Finished(EventArgs*) { finished = true; }
};

// Every heap allocation of the process: ours and the simulation library's, which goes to malloc
// through its own allocator.
long HeapAllocations() {
    return bench_support::AllocationCount() + static_cast<long>(engine::PhysicsWorld::simulationAllocations());
}

struct Totals {
    double cpu = 0.0;
    double gameSeconds = 0.0;
    double maxFrame = 0.0;
    long allocations = 0;
    long frames = 0;
};
std::map<int, Totals> overall;  // by field size

// One race of a level with a field, from boot to the player's finish (or the longest race).
struct RaceResult {
    std::string error;  // the level did not load
    double loadFrame = 0.0;
    double drivers = 0.0;
    Totals run;
    // Allocations per frame are counted over the frames after the race's first second, the finish
    // excepted.
    long steadyFrames = 0;
    long finishAllocations = 0;
    bool finished = false;
    // The standings as the player finishes: the player's place, and a digest of every driver's place
    // and progress to the bit, which any change to the race moves.
    double playerPlace = 0.0;
    double standings = 0.0;
};

// FNV-1a over every driver's place and progress, in the order the scene holds them.
double StandingsDigest() {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= uint32_t(value >> (8 * byte)) & 0xffu;
            hash *= 16777619u;
        }
    };
    for (const DriverInfo* driver : engine::FindObjectsOfType<DriverInfo>()) {
        const double progress = driver->Progress();
        uint64_t bits = 0;
        std::memcpy(&bits, &progress, sizeof bits);
        mix(uint64_t(uint32_t(driver->Placement)));
        mix(bits);
    }
    return double(hash);
}

double PlayerPlace() {
    for (const DriverInfo* driver : engine::FindObjectsOfType<DriverInfo>()) {
        if (driver->Character == Characters::Player) return double(driver->Placement);
    }
    return 0.0;
}

RaceResult PlayRace(const std::string& scene, int drivers, int longestRaceFrames) {
    RaceResult result;
    // Every race starts from a fresh player, freshly read assets and the same random draws: nothing one
    // race stores, loads or draws changes the next, so a level races the same whichever ran before it.
    engine::Random::InitState(0);
    engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
    engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
    struct Uninstall {
        ~Uninstall() {
            engine::Assets::Install(nullptr);
            engine::Prefs::Uninstall();
        }
    } uninstall;
    engine::Application app;
    game::content::RegisterAll();
    RaceField::Choose(drivers - 1, engine::Templates::Get(game::content::kOpponentTemplate));
    game::content::StartInScene(scene);
    engine::SceneManager::LoadScene(game::content::kBootScene, engine::LoadSceneMode::Single);
    // The frame that loads the level (its scene built, its shapes made) is reported on its own.
    for (int frame = 0; frame < kBootFrames && !GameClassesReferences::Instance; ++frame) {
        const double before = CpuSeconds();
        app.RunFrame();
        result.loadFrame = CpuSeconds() - before;
    }
    if (!GameClassesReferences::Instance) {
        result.error = "the level " + scene + " did not load";
        RaceField::Choose(std::nullopt);
        return result;
    }
    // The level's frames before the start count toward the longest frame: the track's shapes and
    // every first-use cost fall somewhere between the load and the race's first steps.
    // The process's CPU clock is a system call: it is read once per frame, the end of one frame being
    // the start of the next, so the little the loop does between two frames counts toward the later.
    double longestFrame = 0.0;
    double mark = CpuSeconds();
    auto frameCpu = [&app, &longestFrame, &mark] {
        app.RunFrame();
        const double now = CpuSeconds();
        const double spent = now - mark;
        mark = now;
        longestFrame = std::max(longestFrame, spent);
        return spent;
    };
    for (int frame = 0; frame < kFramesPerSecond; ++frame) frameCpu();
    result.drivers = static_cast<double>(engine::FindObjectsOfType<DriverInfo>().size());

    RaceWatch watch;
    engine::ScriptedInput input;
    input.PointerDown(engine::Vec2(540.0f, 420.0f));
    for (int frame = 0; frame < kBootFrames && !watch.started; ++frame) frameCpu();

    Totals& run = result.run;
    long steadyAllocations = 0;
    long steadyFrames = 0;
    mark = CpuSeconds();
    for (int frame = 0; frame < longestRaceFrames && !watch.finished; ++frame) {
        const long allocationsBefore = HeapAllocations();
        run.cpu += frameCpu();
        ++run.frames;
        const long made = HeapAllocations() - allocationsBefore;
        // The frame the player crosses the line ends the race: it stores the result and the
        // progress and opens the result panel, and is counted on its own.
        if (watch.finished) {
            result.finishAllocations = made;
        } else if (frame >= kFramesPerSecond) {
            steadyAllocations += made;
            ++steadyFrames;
        }
    }
    run.maxFrame = longestFrame;
    run.gameSeconds = double(run.frames) / kFramesPerSecond;
    run.allocations = steadyAllocations;
    result.steadyFrames = steadyFrames;
    result.finished = watch.finished;
    result.playerPlace = PlayerPlace();
    result.standings = StandingsDigest();
    RaceField::Choose(std::nullopt);
    return result;
}

void Race(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int drivers = static_cast<int>(state.range(1));
    const std::string scene = fmt::format("Level{:02}", level);
    for (auto _ : state) {
        const RaceResult result = PlayRace(scene, drivers, kLongestRaceFrames);
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        const Totals& run = result.run;
        state.SetIterationTime(run.cpu);
        state.counters["load_frame_ms"] = 1e3 * result.loadFrame;
        state.counters["drivers"] = result.drivers;
        state.counters["cpu_ms_per_s"] = 1e3 * run.cpu / std::max(run.gameSeconds, 1e-9);
        state.counters["max_frame_ms"] = 1e3 * run.maxFrame;
        state.counters["allocs/frame"] = double(run.allocations) / double(std::max(result.steadyFrames, 1L));
        state.counters["finish_frame_allocs"] = double(result.finishAllocations);
        state.counters["game_s"] = run.gameSeconds;
        state.counters["finished"] = result.finished ? 1.0 : 0.0;
        state.counters["place"] = result.playerPlace;
        state.counters["standings"] = result.standings;
        Totals& sum = overall[drivers];
        sum.cpu += run.cpu;
        sum.gameSeconds += run.gameSeconds;
        sum.maxFrame = std::max(sum.maxFrame, run.maxFrame);
        sum.allocations += run.allocations;
        sum.frames += result.steadyFrames;
    }
}

void AllLevels(benchmark::internal::Benchmark* b) {
    for (int drivers : {7, 20, 50, 100}) {
        for (int level = 1; level <= kLevels; ++level) b->Args({level, drivers});
    }
}
BENCHMARK(Race)
    ->ArgNames({"level", "drivers"})
    ->Apply(AllLevels)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void PrintOverall() {
    if (overall.empty()) return;
    std::printf(
        "\nOver every level played  drivers  cpu_ms_per_s  ms_per_s_per_driver  max_frame_ms  "
        "allocs/frame\n");
    for (const auto& [drivers, sum] : overall) {
        const double perSecond = 1e3 * sum.cpu / std::max(sum.gameSeconds, 1e-9);
        std::printf("%24s  %7d  %12.2f  %19.3f  %12.2f  %12.2f\n", "", drivers, perSecond,
                    perSecond / drivers, 1e3 * sum.maxFrame,
                    double(sum.allocations) / double(std::max(sum.frames, 1L)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    // Whatever is measured first would also pay for the process's first steps (its code and heap paged
    // in, lazily bound symbols, a processor coming out of idle): a few unmeasured seconds of racing go
    // first, so that every level is measured warm. VELLOX_BENCH_COLD=1 leaves them out.
    const char* cold = std::getenv("VELLOX_BENCH_COLD");
    if (!cold || std::string(cold) != "1") PlayRace("Level01", 7, 5 * kFramesPerSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintOverall();
    return 0;
}
