#pragma once
// MainManager: the registry of the application-wide managers. It lives in "ManagerScene" for the whole
// run, boots the managers in a fixed order when it is created, and hands them out to the game.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/core/input_manager.h"
#include "game/core/mono_singleton.h"
#include "game/services/remote_config_manager.h"

class EditorGameSettings;

namespace Vorn::Managers::Events {
class EventManager;
}

namespace Vorn::Managers {

class AssetManager;
class AudioManager;
class CurrencyDropManager;
class CurrencyManager;
class GameManager;
class MenuManager;
class PoolingManager;
class SDKManager;
class SettingsManager;
class ShopManager;

enum class LoadType : int32_t { Level = 0, MapScene = 1 };

class MainManager : public Vorn::Utility::MonoSingleton<MainManager> {
public:
    static constexpr const char* FullTypeName = "Vorn.Managers.MainManager";

    // A registry made for a test or a tool may skip the boot; the game's own registry boots on creation.
    explicit MainManager(bool bootOnAwake = true);
    ~MainManager() override;

    // Says whether the next level load brings a level scene or the chapter map.
    ::Vorn::Managers::LoadType loadType = ::Vorn::Managers::LoadType::Level;

    // Designer-set references (data assets are owned by the asset database).
    ::EditorGameSettings* editorGameSettings = nullptr;
    engine::Ref<::Vorn::Managers::GameManager> gameManager;
    engine::Ref<::Vorn::Managers::InputManager> inputManager;
    ::Vorn::Managers::AssetManager* assetManager = nullptr;
    ::Vorn::Managers::ShopManager* shopManager = nullptr;
    engine::Ref<::Vorn::Managers::SDKManager> sdkManager;
    ::Vorn::Managers::SettingsManager* settingsManager = nullptr;
    engine::Ref<::Vorn::Managers::AudioManager> audioManager;
    ::Vorn::Managers::CurrencyManager* currencyManager = nullptr;
    engine::Ref<::Vorn::Managers::PoolingManager> poolingManager;
    engine::Ref<::Vorn::Managers::CurrencyDropManager> currencyDropManager;
    // Found in the loaded scenes by the boot.
    engine::Ref<::Vorn::Managers::MenuManager> menuManager;
    // Made by the boot.
    std::unique_ptr<::Vorn::Managers::Events::EventManager> eventManager;
    ::Vorn::Managers::UtilityManager utilityManager;
    // Made with the registry; it is never booted.
    ::Vorn::Utility::RemoteConfigManager remoteConfigManager;
    std::string lastLoadedScene;
    engine::Ref<engine::GameObject> lastLoadedSceneTemplate;

    ::Vorn::Managers::GameManager* GameManager() const;
    ::Vorn::Managers::MenuManager* MenuManager() const;
    void SetMenuManager(::Vorn::Managers::MenuManager* menu);
    ::Vorn::Managers::CurrencyManager* CurrencyManager() const { return currencyManager; }
    // The event bus; a failed boot step may have left the registry without one, which is an error here
    // rather than a null dereference in whichever part asks first.
    ::Vorn::Managers::Events::EventManager& EventManager() const;
    bool HasEventManager() const { return eventManager != nullptr; }
    ::Vorn::Managers::AssetManager* AssetManager() const { return assetManager; }
    ::Vorn::Managers::ShopManager* ShopManager() const { return shopManager; }
    ::Vorn::Managers::SDKManager* SdkManager() const;
    ::Vorn::Managers::SettingsManager* SettingsManager() const { return settingsManager; }
    ::Vorn::Managers::AudioManager* AudioManager() const;
    ::Vorn::Managers::PoolingManager* PoolingManager() const;
    ::Vorn::Managers::CurrencyDropManager* CurrencyDropManager() const;
    ::Vorn::Utility::RemoteConfigManager& RemoteConfigManager() { return remoteConfigManager; }
    ::EditorGameSettings* EditorGameSettings() const { return editorGameSettings; }
    const std::string& LastLoadedScene() const { return lastLoadedScene; }
    void SetLastLoadedScene(std::string path) { lastLoadedScene = std::move(path); }
    engine::GameObject* LastLoadedSceneTemplate() const { return lastLoadedSceneTemplate.Get(); }
    void SetLastLoadedSceneTemplate(engine::GameObject* instance) { lastLoadedSceneTemplate = instance; }

    // Starts the managers in their fixed order and loads the level loader scene.
    void Initialize();
    // Unloads the scene of that name one second of game time from now.
    void UnloadScene(std::string sceneName);

protected:
    void Awake() override;

private:
    bool bootOnAwake_;
};

}  // namespace Vorn::Managers
