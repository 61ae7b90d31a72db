#pragma once
// A running race drawn by the real renderer on Mesa's CPU rasteriser (SDL's offscreen driver), for the
// benchmarks that time frames: the game as it boots, the built-in driver racing through the real input
// path, the virtual clock, one seed, so that runs compare. Made ready with the race a couple of
// seconds old, every cache, pool and list at its size.
//
// The rasteriser reads its thread count when it starts: make one per process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/autopilot.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/sdl_window_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/gl/gl_renderer.h"
#include "game/content/content.h"
#include "game/core/game_classes_references.h"

namespace bench_support {

class RaceInWindow {
public:
    // Skips the benchmark with the reason when no window can be made; check ready().
    RaceInWindow(benchmark::State& state, int width, int height, int rasteriserThreads) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("LP_NUM_THREADS", std::to_string(rasteriserThreads).c_str(), 1);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::Random::InitState(7);
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
        engine::WindowPlatformSettings settings;
        settings.window.width = width;
        settings.window.height = height;
        settings.window.depthOnCpuRasteriser = false;  // as the game opens it
        settings.virtualFrameTime = 1.0 / 60.0;
        std::unique_ptr<engine::SdlWindowPlatform> platform;
        try {
            platform = std::make_unique<engine::SdlWindowPlatform>(settings);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        window_ = platform.get();
        app_ = std::make_unique<engine::Application>(std::move(platform));
        game::content::RegisterAll();
        engine::SceneManager::LoadScene(game::content::kBootScene, engine::LoadSceneMode::Single);
        autopilot_ = std::make_unique<app::Autopilot>(app::AutopilotMode::Racing);
        app_->AddHook(engine::FramePhase::AfterLateUpdate, [this] { autopilot_->Tick(); }, "bench.autopilot");
        for (int frame = 0; frame < 600 && !GameClassesReferences::Instance; ++frame) app_->RunFrame();
        app_->RunFrames(120);
    }
    ~RaceInWindow() {
        if (app_) app_->Shutdown();
        app_.reset();
        autopilot_.reset();
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
    }
    RaceInWindow(const RaceInWindow&) = delete;
    RaceInWindow& operator=(const RaceInWindow&) = delete;

    bool ready() const { return app_ != nullptr; }
    engine::Application& app() { return *app_; }
    engine::GlRenderer& renderer() { return *window_->renderer(); }

private:
    engine::SdlWindowPlatform* window_ = nullptr;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<app::Autopilot> autopilot_;
};

}  // namespace bench_support
