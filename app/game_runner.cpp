#include "app/game_runner.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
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

uint32_t SeedFromClock() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace

int RunGame(const Options& options) {
    engine::Random::InitState(options.seed.value_or(SeedFromClock()));
    OpenPreferences(options.dataDir.value_or(DefaultDataDir()));

    if (!options.headless) {
        engine::Log::Warning("this build has no window yet; running headless");
    }
    int status = kExitSuccess;
    {
        engine::Application application(std::make_unique<engine::HeadlessPlatform>());
        game::content::RegisterAll();
        if (!engine::SceneManager::LoadScene(game::content::kBootScene, engine::LoadSceneMode::Single)) {
            engine::Log::Error("the game could not boot: the scene '{}' did not load",
                               game::content::kBootScene);
            status = kExitBootFailure;
        } else {
            double limit = options.maxSeconds ? *options.maxSeconds : std::numeric_limits<double>::infinity();
            // The virtual clock of the headless platform is the game's clock: the limit holds even while
            // the game stands at time scale 0.
            application.Run([&] { return engine::Time::unscaledTimeAsDouble() >= limit; });
        }
    }
    engine::Prefs::Uninstall();
    return status;
}

}  // namespace app
