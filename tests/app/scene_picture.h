#pragma once
// The real game drawn in-process on SDL's offscreen driver (a real GL context, no display): the boot
// scene, the autopilot at the controls, the virtual clock, so a seed gives the same frames. A picture
// is taken by the window as the executable's --screenshot takes it, and the scene is still there
// afterwards to ask where things stand.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "engine/assets/assets.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/sdl_window_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/content/content.h"

namespace app_test {

struct Picture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    bool valid() const { return pixels != nullptr; }
    // (x, y) in pixels from the top-left corner.
    const unsigned char* At(int x, int y) const { return pixels.get() + (size_t(y) * width + x) * 4; }
    // The mean colour (0..255 per channel) of a square of `radius` around (x, y), clipped to the picture.
    engine::Vec3 Mean(int x, int y, int radius) const {
        engine::Vec3 sum(0.0f);
        int count = 0;
        for (int j = std::max(0, y - radius); j <= std::min(height - 1, y + radius); ++j) {
            for (int i = std::max(0, x - radius); i <= std::min(width - 1, x + radius); ++i) {
                const unsigned char* p = At(i, j);
                sum += engine::Vec3(p[0], p[1], p[2]);
                ++count;
            }
        }
        return count ? sum / static_cast<float>(count) : sum;
    }
};

inline Picture DecodePicture(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4));
    return picture;
}

inline engine::Vec3 Bytes(engine::Color c) { return engine::Vec3(c.r, c.g, c.b) * 255.0f; }
inline float Distance(engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b); }

class GamePictureRun {
public:
    struct Start {
        int level = 0;           // the stored level counter the run starts from (random skies begin at 9)
        std::string scene;       // a startable scene to begin in, as --scene NAME; empty: the boot scene
        std::function<void(engine::PreferenceStore&)> store;  // stored progress to begin with
        std::optional<engine::ScreenRect> safeArea;           // as --safe-area X,Y,W,H
    };
    GamePictureRun(int width, int height, uint32_t seed, int level = 0)
        : GamePictureRun(width, height, seed, Start{level, {}, {}, {}}) {}
    GamePictureRun(int width, int height, uint32_t seed, const Start& start) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto store = engine::PreferenceStore::OpenInMemory();
        if (start.level > 0) store->SetInt("Level", start.level);
        if (start.store) start.store(*store);
        engine::Prefs::Install(std::move(store));
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
        engine::Random::InitState(seed);
        engine::WindowPlatformSettings settings;
        settings.window.width = width;
        settings.window.height = height;
        settings.virtualFrameTime = 1.0 / 60.0;
        auto platform = std::make_unique<engine::SdlWindowPlatform>(settings);
        window_ = platform.get();
        app_ = std::make_unique<engine::Application>(std::move(platform));
        if (start.safeArea) engine::Screen::SetSafeArea(*start.safeArea);
        game::content::RegisterAll();
        autopilot_ = std::make_unique<app::Autopilot>(app::AutopilotMode::Racing);
        app_->AddHook(engine::FramePhase::AfterLateUpdate, [this] { autopilot_->Tick(); }, "test.autopilot");
        const std::string first =
            start.scene.empty() ? std::string(game::content::kBootScene) : game::content::StartInScene(start.scene);
        engine::SceneManager::LoadScene(first, engine::LoadSceneMode::Single);
    }
    ~GamePictureRun() {
        app_->Shutdown();
        app_.reset();
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
        engine::Screen::ClearSafeArea();
    }
    GamePictureRun(const GamePictureRun&) = delete;
    GamePictureRun& operator=(const GamePictureRun&) = delete;

    // Runs on to frame `frame` and returns the picture of it.
    // `justBefore` runs a few frames ahead of it (while frames are still skipped undrawn), to change
    // what the picture will show.
    Picture Shoot(int frame, const std::filesystem::path& file, const std::function<void()>& justBefore = {}) {
        window_->RequestPicture(frame, file);
        if (justBefore) {
            while (engine::Time::frameCount() < frame - 4) app_->RunFrames(1);
            justBefore();
        }
        while (!window_->pictureTaken() && engine::Time::frameCount() <= frame + 1) app_->RunFrames(1);
        EXPECT_TRUE(window_->pictureTaken());
        EXPECT_EQ(window_->pictureError(), "");
        return DecodePicture(file);
    }

    // Where a world point is drawn, in pixels from the top-left (z: its distance ahead of the camera).
    static engine::Vec3 OnPicture(const Picture& picture, engine::Vec3 world) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return engine::Vec3(-1.0f);
        const engine::Vec3 screen = camera->WorldToScreenPoint(world);
        // Screen points are bottom-up; the picture's rows run top-down.
        return {screen.x, static_cast<float>(picture.height) - screen.y, screen.z};
    }

    engine::Application& app() { return *app_; }
    engine::SdlWindowPlatform& window() { return *window_; }

private:
    engine::SdlWindowPlatform* window_ = nullptr;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<app::Autopilot> autopilot_;
};

}  // namespace app_test
