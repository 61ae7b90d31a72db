// The scenes around the levels: the boot scene, the manager scene that stays for the whole run, and the
// short-lived level loader scene.
#include "engine/assets/assets.h"
#include "engine/camera/camera.h"
#include "engine/core/errors.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/audio/audio_manager.h"
#include "game/audio/scriptable_audio.h"
#include "game/content/asset_check.h"
#include "game/content/content.h"
#include "game/core/asset_manager.h"
#include "game/currency/currency_drop_manager.h"
#include "game/currency/currency_manager.h"
#include "game/core/editor_game_settings.h"
#include "game/core/game_manager.h"
#include "game/core/input_manager.h"
#include "game/core/main_manager.h"
#include "game/levels/level_loader.h"
#include "game/levels/level_manager.h"
#include "game/levels/scene_unloader.h"
#include "game/pooling/pooling_manager.h"
#include "game/pooling/scriptable_pooling.h"
#include "game/services/haptic_controller.h"
#include "game/services/sdk_manager.h"
#include "game/services/settings_manager.h"
#include "game/ui/debug_overlay.h"
#include "game/ui/menu_canvas.h"

namespace game::content {

namespace {

void BuildEmptyScene(engine::Scene& scene) {
    // Nothing is built from designer data that the game could not run on.
    if (!CheckDesignerAssets()) return;
    scene.CreateGameObject("SceneUnloader").AddComponent<Vorn::Managers::Scene::SceneUnloader>();
}

void BuildManagerScene(engine::Scene& scene) {
    using namespace Vorn::Managers;
    // The registry comes first: its creation boots the managers, which are all built by then.
    engine::GameObject& registryObject = scene.CreateGameObject("MainManager");
    auto& gameManager = scene.CreateGameObject("GameManager").AddComponent<GameManager>();
    // Before the menu canvas, which hands it the canvas's input control.
    auto& inputManager = scene.CreateGameObject("InputManager").AddComponent<InputManager>();
    auto& sdkManager = scene.CreateGameObject("SDKManager").AddComponent<SDKManager>();
    // Here for the whole run, so that haptic requests never make one in a level scene.
    scene.CreateGameObject("HapticController").AddComponent<Vorn::Utility::HapticController>();
    auto& audioManager = scene.CreateGameObject("AudioManager").AddComponent<AudioManager>();
    audioManager.scriptableAudio = &engine::Assets::Load<Audio::ScriptableAudio>("managers/ScriptableAudio");
    audioManager.testAudioID = AudioID::Collect;
    engine::AudioMixer& mixer = engine::AudioSystem::Mixer();
    audioManager.soundMixerGroup = mixer.FindGroup("SFX");
    audioManager.musicMixerGroup = mixer.FindGroup("Music");
    engine::GameObject& poolObject = scene.CreateGameObject("PoolingManager");
    auto& poolingManager = poolObject.AddComponent<PoolingManager>();
    poolingManager.poolingData = &engine::Assets::Load<Pool::ScriptablePooling>("managers/ScriptablePooling");
    poolingManager.poolParent = &poolObject.CreateChild("PoolParent");
    poolingManager.testPoolId = PoolID::CarFrictionVFX;
    auto& currencyDrops = scene.CreateGameObject("CurrencyDropManager").AddComponent<CurrencyDropManager>();
    // Drops fly from where the race's camera sees them; between levels there is none to see through.
    currencyDrops.worldToScreen = [](const engine::Vec3& world, engine::Vec2& screen) {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) throw engine::NullReferenceError("no camera shows the world for the currency drop");
        const engine::Vec3 point = camera->WorldToScreenPoint(world);
        screen = engine::Vec2(point.x, point.y);
        return point.z > 0.0f;
    };
    // Found by the registry's boot.
    Menu::BuildMenuCanvas(scene);
    // Here for the whole run, over whatever scene is shown.
    Vorn::Utility::Debugger::DebugOverlay::Build(scene, DebugOverlayShownAtStart());

    auto& registry = registryObject.AddComponent<MainManager>();
    registry.editorGameSettings = &engine::Resources::Load<EditorGameSettings>("Managers/EditorGameSettings");
    registry.assetManager = &engine::Assets::Load<AssetManager>("managers/AssetManager");
    registry.shopManager = &engine::Assets::Load<ShopManager>("managers/ShopManager");
    registry.currencyManager = &engine::Assets::Load<CurrencyManager>("managers/CurrencyManager");
    registry.sdkManager = &sdkManager;
    registry.settingsManager = &engine::Assets::Load<SettingsManager>("managers/SettingsManager");
    registry.audioManager = &audioManager;
    registry.poolingManager = &poolingManager;
    registry.currencyDropManager = &currencyDrops;
    registry.gameManager = &gameManager;
    registry.inputManager = &inputManager;
}

void BuildLevelLoaderScene(engine::Scene& scene) {
    auto& loader = scene.CreateGameObject("LevelLoader").AddComponent<Vorn::Managers::Scene::LevelLoader>();
    loader.levelManager = &engine::Assets::Load<Vorn::Managers::LevelManager>("managers/LevelManager");
}

}  // namespace

void RegisterBootScenes() {
    engine::SceneManager::Register(kBootScene, "Scenes/EmptyScene.scene", BuildEmptyScene);
    engine::SceneManager::Register("ManagerScene", "Scenes/ManagerScene.scene", BuildManagerScene);
    engine::SceneManager::Register("LevelLoaderScene", "Scenes/LevelLoaderScene.scene", BuildLevelLoaderScene);
}

}  // namespace game::content
