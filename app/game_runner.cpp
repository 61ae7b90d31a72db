#include "app/game_runner.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "app/autopilot.h"
#include "app/event_log.h"
#include "app/race_report.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/headless_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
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

}  // namespace

int RunGame(const Options& options) {
    engine::Random::InitState(options.seed.value_or(SeedFromClock()));
    if (options.safeArea) engine::Screen::SetSafeArea(*options.safeArea);
    OpenPreferences(options.dataDir.value_or(DefaultDataDir()));
    try {
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(AssetRoot()));
    } catch (const std::exception& e) {
        engine::Log::Error("the game could not boot: {}", e.what());
        engine::Prefs::Uninstall();
        return kExitBootFailure;
    }

    if (!options.headless) {
        engine::Log::Warning("this build has no window yet; running headless");
    }
    int status = kExitSuccess;
    std::unique_ptr<EventLog> eventLog;
    try {
        if (options.eventLog) eventLog = std::make_unique<EventLog>(*options.eventLog);
    } catch (const std::exception& e) {
        engine::Log::Error("the game could not boot: {}", e.what());
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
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
            if (options.autopilot != AutopilotMode::Off) autopilot = std::make_unique<Autopilot>(options.autopilot);
            // After every update of the frame: the driver sees what a player would see on screen, and its
            // input reaches the game at the next frame's input phase.
            application.AddHook(
                engine::FramePhase::AfterLateUpdate,
                [&] {
                    report.Attach();
                    if (autopilot) autopilot->Tick();
                },
                "app.autopilot");
            // The virtual clock of the headless platform is the game's clock: the limit holds even while
            // the game stands at time scale 0.
            application.Run([&] {
                if (engine::Time::unscaledTimeAsDouble() >= limit) return true;
                if (options.races <= 0 || report.finishedRaces() < options.races) return false;
                // The last race ends with its results shown and the game moved on to what comes next.
                return report.movedOnSinceLastRace() ||
                       engine::Time::unscaledTime() - report.lastFinishTime() > kAfterLastRaceSeconds;
            });
            if (!application.quitError().empty()) status = kExitBootFailure;
        }
    }
    eventLog.reset();
    // The stores go before the program's static state does.
    engine::Assets::Install(nullptr);
    engine::Prefs::Uninstall();
    return status;
}

}  // namespace app
