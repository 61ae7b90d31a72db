/*
 * Boots the managers one after another and gives access to them. Awake checks the settings asset,
 * sets the frame pacing and calls Initialize; an error there ends the boot at that step, leaving
 * the later managers unstarted and the loader scene unloaded.
 */
#include "game/core/main_manager.h"

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/find_objects.h"
#include "engine/core/scene_manager.h"
#include "engine/sched/coroutine.h"
#include "engine/sched/coroutines.h"
#include "game/core/asset_manager.h"
#include "game/core/editor_game_settings.h"
#include "game/core/game_manager.h"
#include "game/currency/currency_drop_manager.h"
#include "game/currency/currency_manager.h"
#include "game/audio/audio_manager.h"
#include "game/events/event_manager.h"
#include "game/pooling/pooling_manager.h"
#include "game/services/sdk_manager.h"
#include "game/services/settings_manager.h"
#include "game/ui/menu_manager.h"

namespace Vorn::Managers {

MainManager::MainManager(bool bootOnAwake) : bootOnAwake_(bootOnAwake) {}

// Defined here because destroying the unique_ptr needs the complete EventManager type, which the
// header only declares.
MainManager::~MainManager() = default;

GameManager* MainManager::GameManager() const { return gameManager.Get(); }

SDKManager* MainManager::SdkManager() const { return sdkManager.Get(); }

AudioManager* MainManager::AudioManager() const { return audioManager.Get(); }

PoolingManager* MainManager::PoolingManager() const { return poolingManager.Get(); }

CurrencyDropManager* MainManager::CurrencyDropManager() const { return currencyDropManager.Get(); }

MenuManager* MainManager::MenuManager() const { return menuManager.Get(); }

Events::EventManager& MainManager::EventManager() const {
    if (!eventManager)
        throw engine::NullReferenceError("the registry has no event manager: its boot did not get as far as making it");
    return *eventManager;
}

void MainManager::SetMenuManager(::Vorn::Managers::MenuManager* menu) { menuManager = menu; }

void MainManager::Awake() {
    // Without the boot there is no event bus, so EventManager() throws until Initialize is called.
    if (!bootOnAwake_) return;
    // The settings found here are only checked for; the registry keeps its designer-set reference.
    if (engine::Resources::LoadAll<::EditorGameSettings>("Managers").empty()) {
        throw engine::IndexError("no EditorGameSettings asset in the resource folder \"Managers\"");
    }
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
    Initialize();
}

void MainManager::Initialize() {
    if (!assetManager) throw engine::NullReferenceError("the registry has no asset manager");
    assetManager->Initialize();
    // Must exist before the managers below start: the game manager, and any currency that resets
    // on level change, register on it in their own Initialize.
    eventManager = std::make_unique<Events::EventManager>();
    eventManager->Initialize();
    // Looked up before the steps that follow, since the menu is a scene object and not a
    // designer-set reference.
    menuManager = engine::FindObjectOfType<::Vorn::Managers::MenuManager>();
    if (!currencyManager) throw engine::NullReferenceError("the registry has no currency manager");
    currencyManager->Initialize();
    if (!settingsManager) throw engine::NullReferenceError("the registry has no settings manager");
    settingsManager->Initialize();
    // After the settings, whose switches the settings panel shows.
    menuManager.Checked().Initialize();
    sdkManager.Checked().Initialize();
    poolingManager.Checked().Initialize();
    // After the settings, whose switches it applies to the mixer.
    audioManager.Checked().Initialize();
    gameManager.Checked().Initialize();
    inputManager.Checked().Initialize();
    // Comes last, so that the game manager's LevelLoaded handler is registered before the first
    // level can arrive.
    engine::SceneManager::LoadSceneAsync("LevelLoaderScene", engine::LoadSceneMode::Additive);
}

namespace {
// Takes the name by value: the coroutine keeps its own copy, as the caller's string may be gone
// when the wait ends.
engine::Coroutine UnloadLater(std::string sceneName) {
    co_await engine::WaitForSeconds{1.0f};
    engine::SceneManager::UnloadScene(sceneName);
}
}  // namespace

// The coroutine runs on the registry, which lives for the whole run, so the wait does not depend
// on the caller's scene.
void MainManager::UnloadScene(std::string sceneName) { StartCoroutine(UnloadLater(std::move(sceneName))); }

}  // namespace Vorn::Managers
