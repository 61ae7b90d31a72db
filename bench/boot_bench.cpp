// Boot to the first level ready, headless: from loading the boot scene until the level's registry has
// been published by its initialisation pass.
#include <benchmark/benchmark.h>

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/content/content.h"
#include "game/core/game_classes_references.h"

namespace {

void BootToFirstLevel(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    for (auto _ : state) {
        // Fresh in-memory preferences and a new asset database for each iteration, so that no boot
        // profits from the one before.
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
        {
            // The inner scope destroys the application before the assets and preferences are taken
            // away below.
            engine::Application app;
            game::content::RegisterAll();
            engine::SceneManager::LoadScene(game::content::kBootScene, engine::LoadSceneMode::Single);
            int frames = 0;
            // Counting frames relies on Instance being null again once the previous application is
            // gone. The cap of 600 frames ends the wait if the level never becomes ready.
            while (!GameClassesReferences::Instance && frames < 600) {
                app.RunFrame();
                ++frames;
            }
            // Overwritten by each iteration, so the report shows the last boot's frames.
            state.counters["frames"] = frames;
        }
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
    }
}
BENCHMARK(BootToFirstLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
