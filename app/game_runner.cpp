#include "app/game_runner.h"

#include <algorithm>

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
#include "app/platform_choice.h"
#include "app/race_report.h"
#include "app/run_watchdog.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/sdl_window_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/content/content.h"
#include "game/content/race_templates.h"
#include "game/race/race_field.h"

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

// Lists the scenes (exit 0), refuses an unknown one (a usage error), or makes the run start in the
// named one (-1: go on, booting into `boot`).
int ChooseStartScene(const std::string& scene, std::string& boot) {
    std::vector<std::string> names;
    try {
        names = game::content::StartableSceneNames();
    } catch (const std::exception& e) {
        engine::Log::Error("the game could not boot: {}", e.what());
        return kExitBootFailure;
    }
    if (scene == "list") {
        for (const std::string& name : names) std::printf("%s\n", name.c_str());
        return kExitSuccess;
    }
    if (std::find(names.begin(), names.end(), scene) == names.end()) {
        std::fprintf(stderr, "vellox: --scene: there is no scene '%s' ('vellox --scene list' names them)\n",
                     scene.c_str());
        return kExitUsageError;
    }
    boot = game::content::StartInScene(scene);
    return -1;
}

}  // namespace

int RunGame(const ParseResult& parsed) {
    const Options& options = parsed.options;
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
    OpenPreferences(dataDir);
    try {
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(AssetRoot()));
    } catch (const std::exception& e) {
        engine::Log::Error("the game could not boot: {}", e.what());
        engine::Prefs::Uninstall();
        engine::Log::Flush();
        return kExitBootFailure;
    }

    // Listing the scenes needs the game's registrations, not a window.
    const bool listScenes = options.scene && *options.scene == "list";
    ParseResult platformChoice = parsed;
    if (listScenes) platformChoice.options.headless = true;
    ChosenPlatform chosen = ChoosePlatform(platformChoice);
    if (!chosen.platform) {
        engine::Log::Error("the game could not boot: {}", chosen.error);
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
        engine::Log::Flush();
        return kExitBootFailure;
    }
    // After the platform has sized the screen, so that the report speaks of the real one.
    if (options.safeArea) {
        engine::Screen::SetSafeArea(*options.safeArea);
        ReportSafeArea(*options.safeArea);
    }
    engine::SdlWindowPlatform* window = chosen.window;
    engine::HeadlessPlatform* headless = chosen.headless;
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
        engine::Application application(std::move(chosen.platform));
        if (chosen.openAudio) application.System<engine::AudioSystem>().OpenDevice();
        if (window && options.screenshot) window->RequestPicture(options.atFrame, *options.screenshot);
        game::content::RegisterAll();
        game::content::ShowDebugOverlayAtStart(options.debugOverlay);
        if (options.opponents) {
            RaceField::Choose(*options.opponents,
                              engine::Templates::Get(game::content::kOpponentTemplate));
        }
        std::string boot = game::content::kBootScene;
        const int sceneStatus = options.scene ? ChooseStartScene(*options.scene, boot) : -1;
        if (sceneStatus >= 0) {
            status = sceneStatus;
        } else if (!engine::SceneManager::LoadScene(boot, engine::LoadSceneMode::Single)) {
            engine::Log::Error("the game could not boot: the scene '{}' did not load", boot);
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
            // On the virtual clock nobody is there to help a run that cannot go on; a window has its
            // player.
            RunWatchdog watchdog(report, options.races);
            const bool watched = chosen.virtualClock;
            // The unscaled clock is the game's clock: the limit holds even while the game stands at time
            // scale 0.
            application.Run([&] {
                if (window && window->pictureTaken()) return true;
                if (engine::Time::unscaledTimeAsDouble() >= limit) return true;
                if (watched) {
                    if (std::optional<std::string> stuck = watchdog.Check()) {
                        engine::Application::QuitWithError(*stuck);
                        return true;
                    }
                }
                if (options.races <= 0 || report.finishedRaces() < options.races) return false;
                // The last race ends with its results shown and the game moved on to what comes next.
                return report.movedOnSinceLastRace() ||
                       engine::Time::unscaledTime() - report.lastFinishTime() > kAfterLastRaceSeconds;
            });
            if (!application.quitError().empty()) status = kExitBootFailure;
        }
        if (window && options.screenshot) {
            if (!window->pictureTaken()) {
                engine::Log::Error("the run ended before frame {}; no picture was written", options.atFrame);
                status = kExitBootFailure;
            } else if (!window->pictureError().empty()) {
                status = kExitBootFailure;
            }
        }
        if (options.frameStats) {
            const std::string stats =
                window ? window->DescribeFrames()
                       : headless->frameStats().Describe("frames run (headless, none drawn)");
            std::printf("%s\n", stats.c_str());
            std::fflush(stdout);
        }
        RaceField::Choose(std::nullopt);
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
