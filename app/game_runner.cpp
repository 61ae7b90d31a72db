#include "app/game_runner.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/event_log.h"
#include "app/race_report.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/find_objects.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/floating_joystick.h"
#include "engine/platform/headless_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/event_system.h"
#include "game/content/content.h"

namespace app {

namespace {

void OpenPreferences(const std::filesystem::path& dataDir) {
    try {
        engine::Prefs::Install(engine::PreferenceStore::Open(dataDir));
    } catch (const std::exception& e) {
        // Progress cannot be kept this run, but the game still plays.
        engine::Log::Warning("{}; progress is kept in memory only for this run", e.what());
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
    }
}

// The designer data beside the build (build/vellox finds ../assets), else where the sources were.
std::filesystem::path AssetRoot() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path beside = exe.parent_path().parent_path() / "assets";
        if (std::filesystem::is_directory(beside, error)) return beside;
    }
    return VELLOX_ASSET_DIR;
}

uint32_t SeedFromClock() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

// Longest wait after the last race for the game to move on before the run stops anyway.
constexpr float kAfterLastRaceSeconds = 20.0f;

// A run that asked for races and finishes none in this much game time is stuck: a race lasts about a
// minute, and even a careless driver finishes one in a few.
constexpr double kNoRaceSeconds = 15.0 * 60.0;
// A run that has logged errors since its last race start, finish or level load and then moves on in no
// way for this much game time is stuck. Two whole races long, so that no loading screen, result panel or
// tutorial pause of a healthy run comes near it.
constexpr double kErrorsWithoutProgressSeconds = 120.0;
// The player's car moving this share of a lap counts as the race moving on.
constexpr double kRaceProgressStep = 0.001;

std::string Rect(const engine::ScreenRect& r) {
    return fmt::format("{:g},{:g},{:g},{:g}", r.x, r.y, r.width, r.height);
}

// Says how a safe area given on the command line fits the screen, when it does not lie on it as given.
void ReportSafeArea(const engine::ScreenRect& given) {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    const std::optional<engine::ScreenRect> fitted = engine::FitToScreen(given, width, height);
    if (!fitted) {
        engine::Log::Warning(
            "the safe area {} lies off the {}x{} screen; the interface uses the whole screen", Rect(given),
            width, height);
    } else if (*fitted != given) {
        engine::Log::Info("the safe area {} is cut to the {}x{} screen: {}", Rect(given), width, height,
                          Rect(*fitted));
    }
}

std::string GameObjectPath(const engine::GameObject* object) {
    std::string path;
    for (; object; object = object->parent())
        path = path.empty() ? object->name() : object->name() + "/" + path;
    return path;
}

// What the runner can see of the game, in one line, for the reason a stuck run gives.
std::string DescribeState(const RaceReport& report, int32_t racesAsked) {
    std::string scenes;
    const engine::Ref<engine::Scene> active = engine::SceneManager::GetActiveScene();
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const engine::Ref<engine::Scene> scene = engine::SceneManager::GetSceneAt(i);
        if (!scene) continue;
        if (!scenes.empty()) scenes += ", ";
        scenes += "'" + scene->name() + "'";
        if (scene == active) scenes += " (active)";
    }
    std::string state = fmt::format("scenes loaded: {}", scenes.empty() ? std::string("none") : scenes);
    const std::optional<double> progress = RaceReport::PlayerProgress();
    if (report.racing()) {
        state += progress
                     ? fmt::format("; a race is running, the player {:.3f} laps along the track", *progress)
                     : std::string("; a race is running");
    } else {
        state += progress ? "; no race is running (a level is loaded)" : "; no race is running";
    }
    state += fmt::format("; races started {}, finished {}", report.startedRaces(), report.finishedRaces());
    if (racesAsked > 0) state += fmt::format(" of {} asked for", racesAsked);
    state += fmt::format("; time scale {:g}; game time {:.1f} s, frame {}", engine::Time::timeScale(),
                         engine::Time::unscaledTimeAsDouble(), engine::Time::frameCount());
    // What a finger pressing the middle of the safe area would touch: an open panel shows here.
    const engine::ScreenRect safe = engine::Screen::safeArea();
    const engine::Vec2 centre(safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f);
    engine::RaycastResult hit;
    engine::EventSystem* events = engine::EventSystem::current();
    if (events && events->Raycast(centre, hit) && hit.gameObject) {
        state += fmt::format("; a press at the middle of the safe area ({:g}, {:g}) reaches '{}'", centre.x,
                             centre.y, GameObjectPath(hit.gameObject.Get()));
    } else {
        state += fmt::format(
            "; nothing of the interface takes a press at the middle of the safe area ({:g}, {:g})", centre.x,
            centre.y);
    }
    for (engine::FloatingJoystick* joystick : engine::FindObjectsOfType<engine::FloatingJoystick>()) {
        if (!joystick->isActiveAndEnabled()) continue;
        state +=
            fmt::format("; the joystick '{}' is {}, {}, its first press {}", joystick->gameObject().name(),
                        joystick->inputEnabled() ? "taking input" : "not taking input",
                        joystick->isPressed() ? "pressed" : "not pressed",
                        joystick->firstPressArmed() ? "still to come" : "taken");
        break;
    }
    if (const uint64_t errors = engine::Log::ErrorCount(); errors > 0) {
        state += fmt::format("; {} error{} logged, the last: {}", engine::FormatCount(errors),
                             errors == 1 ? "" : "s", engine::Log::LastError());
    }
    return state;
}

// Ends a headless run that cannot go on instead of letting it wait forever: one that asked for races and
// finishes none for kNoRaceSeconds, and one that has logged errors and then moves on in no way for
// kErrorsWithoutProgressSeconds. Moving on is a race starting or finishing, a level (or the map) loaded,
// a scene loaded, unloaded or made active, or the player's car moving along the track. Game time is the
// virtual clock's, which runs on while the game stands at time scale 0. Checked once per frame; it
// allocates nothing until it finds the run stuck.
class Watchdog {
public:
    Watchdog(const RaceReport& report, int32_t racesAsked) : report_(report), racesAsked_(racesAsked) {
        lastFinish_ = lastProgress_ = engine::Time::unscaledTimeAsDouble();
        errorsAtMilestone_ = engine::Log::ErrorCount();
        scenes_ = SceneSignature();
    }

    // The reason the run is stuck, or nullopt.
    std::optional<std::string> Check() {
        const double now = engine::Time::unscaledTimeAsDouble();
        if (report_.finishedRaces() != finished_) lastFinish_ = now;
        const bool milestone = Milestone();
        const bool moved = Moved();
        if (milestone) errorsAtMilestone_ = engine::Log::ErrorCount();
        if (milestone || moved) lastProgress_ = now;

        if (racesAsked_ > 0 && now - lastFinish_ >= kNoRaceSeconds) {
            return fmt::format("the run is stuck: no race finished in {:g} minutes of game time; {}",
                               kNoRaceSeconds / 60.0, DescribeState(report_, racesAsked_));
        }
        if (engine::Log::ErrorCount() > errorsAtMilestone_ &&
            now - lastProgress_ >= kErrorsWithoutProgressSeconds) {
            return fmt::format(
                "the run is stuck: errors were logged and nothing moved on for {:g} minutes of game "
                "time; {}",
                kErrorsWithoutProgressSeconds / 60.0, DescribeState(report_, racesAsked_));
        }
        return std::nullopt;
    }

private:
    // A race started or finished, or a level loaded, since the last look.
    bool Milestone() {
        const bool changed = report_.startedRaces() != started_ || report_.finishedRaces() != finished_ ||
                             report_.loadedLevels() != loaded_;
        started_ = report_.startedRaces();
        finished_ = report_.finishedRaces();
        loaded_ = report_.loadedLevels();
        return changed;
    }

    // A scene loaded, unloaded or made active, or the player's car moved along the track, since the last
    // time one of them did.
    bool Moved() {
        bool moved = false;
        if (const uint64_t scenes = SceneSignature(); scenes != scenes_) {
            scenes_ = scenes;
            moved = true;
        }
        const std::optional<double> progress = RaceReport::PlayerProgress();
        if (progress.has_value() != progressMark_.has_value() ||
            (progress && std::abs(*progress - *progressMark_) >= kRaceProgressStep)) {
            progressMark_ = progress;
            moved = true;
        }
        return moved;
    }

    static uint64_t SceneSignature() {
        uint64_t signature = 1469598103934665603ull;
        auto mix = [&](uint64_t value) { signature = (signature ^ value) * 1099511628211ull; };
        const int count = engine::SceneManager::sceneCount();
        mix(uint64_t(count));
        for (int i = 0; i < count; ++i) {
            const engine::Ref<engine::Scene> scene = engine::SceneManager::GetSceneAt(i);
            mix(scene ? scene->InstanceId() : 0);
        }
        const engine::Ref<engine::Scene> active = engine::SceneManager::GetActiveScene();
        mix(active ? active->InstanceId() : 0);
        return signature;
    }

    const RaceReport& report_;
    const int32_t racesAsked_;
    double lastFinish_ = 0.0;
    double lastProgress_ = 0.0;
    uint64_t errorsAtMilestone_ = 0;
    uint64_t scenes_ = 0;
    int32_t started_ = 0;
    int32_t finished_ = 0;
    int32_t loaded_ = 0;
    std::optional<double> progressMark_;
};

}  // namespace

int RunGame(const Options& options) {
    engine::Random::InitState(options.seed.value_or(SeedFromClock()));
    const std::filesystem::path dataDir = options.dataDir.value_or(DefaultDataDir());
    const std::vector<std::filesystem::path> storeFiles =
        StoreFiles(dataDir / engine::PreferenceStore::kFileName);
    // An event log that would overwrite the store is a usage error, found before anything is opened or
    // made; the event log checks again, on the file it opens, once the store has made its files.
    std::unique_ptr<EventLog> eventLog;
    auto refuse = [](const EventLogRefused& e) {
        std::fprintf(stderr, "vellox: %s\nTry 'vellox --help' for the options.\n", e.what());
        return kExitUsageError;
    };
    try {
        if (options.eventLog) EventLog::Check(*options.eventLog, storeFiles);
    } catch (const EventLogRefused& e) {
        return refuse(e);
    }
    if (options.safeArea) {
        engine::Screen::SetSafeArea(*options.safeArea);
        ReportSafeArea(*options.safeArea);
    }
    OpenPreferences(dataDir);
    try {
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(AssetRoot()));
    } catch (const std::exception& e) {
        engine::Log::Error("the game could not boot: {}", e.what());
        engine::Prefs::Uninstall();
        engine::Log::Flush();
        return kExitBootFailure;
    }

    if (!options.headless) {
        engine::Log::Warning("this build has no window yet; running headless");
    }
    int status = kExitSuccess;
    try {
        if (options.eventLog) eventLog = std::make_unique<EventLog>(*options.eventLog, storeFiles);
    } catch (const EventLogRefused& e) {
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
        return refuse(e);
    } catch (const std::exception& e) {
        engine::Log::Error("the game could not boot: {}", e.what());
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
        engine::Log::Flush();
        return kExitBootFailure;
    }
    {
        engine::Application application(std::make_unique<engine::HeadlessPlatform>());
        game::content::RegisterAll();
        if (!engine::SceneManager::LoadScene(game::content::kBootScene, engine::LoadSceneMode::Single)) {
            engine::Log::Error("the game could not boot: the scene '{}' did not load",
                               game::content::kBootScene);
            status = kExitBootFailure;
        } else {
            double limit = options.maxSeconds ? *options.maxSeconds : std::numeric_limits<double>::infinity();
            RaceReport report(stdout);
            std::unique_ptr<Autopilot> autopilot;
            if (options.autopilot != AutopilotMode::Off)
                autopilot = std::make_unique<Autopilot>(options.autopilot);
            // After every update of the frame: the driver sees what a player would see on screen, and its
            // input reaches the game at the next frame's input phase.
            application.AddHook(
                engine::FramePhase::AfterLateUpdate,
                [&] {
                    report.Attach();
                    if (autopilot) autopilot->Tick();
                },
                "app.autopilot");
            // Every run of this runner is headless: nobody is there to help a run that cannot go on.
            Watchdog watchdog(report, options.races);
            // The virtual clock of the headless platform is the game's clock: the limit holds even while
            // the game stands at time scale 0.
            application.Run([&] {
                if (engine::Time::unscaledTimeAsDouble() >= limit) return true;
                if (std::optional<std::string> stuck = watchdog.Check()) {
                    engine::Application::QuitWithError(*stuck);
                    return true;
                }
                if (options.races <= 0 || report.finishedRaces() < options.races) return false;
                // The last race ends with its results shown and the game moved on to what comes next.
                return report.movedOnSinceLastRace() ||
                       engine::Time::unscaledTime() - report.lastFinishTime() > kAfterLastRaceSeconds;
            });
            if (!application.quitError().empty()) status = kExitBootFailure;
        }
    }
    // Every event is on disk, or the run says it is not.
    if (eventLog && !eventLog->Close() && status == kExitSuccess) status = kExitBootFailure;
    eventLog.reset();
    // The stores go before the program's static state does.
    engine::Assets::Install(nullptr);
    engine::Prefs::Uninstall();
    engine::Log::Flush();
    return status;
}

}  // namespace app
