#pragma once
// A running game for tests: the real engine, an in-memory preference store, the real designer data and
// the real scene builders.
#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/content/content.h"

namespace testing_support {

class GameWorld {
public:
    explicit GameWorld(std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::OpenInMemory()) {
        engine::Prefs::Install(std::move(store));
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
        game::content::RegisterAll();
    }
    ~GameWorld() {
        app.Shutdown();
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Boots as the executable does, from the boot scene.
    void Boot() { engine::SceneManager::LoadScene(game::content::kBootScene, engine::LoadSceneMode::Single); }
    // Runs frames for about `seconds` of the virtual clock (1/60 s per frame).
    void RunSeconds(double seconds) { app.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::Application app;
};

}  // namespace testing_support
