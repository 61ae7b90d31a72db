/*
 * Gives currency tests a small running game: constructing RegistryWorld installs the global
 * services and a registry, and its helpers turn one call into one event on the bus. Because
 * preferences and assets are global, one such world should exist at a time, and its destructor
 * takes them down again. TempDir supplies a folder for stores and assets that must live on disk.
 */
#pragma once
// A registry with a bus and no boot, an installed preference store, and the real asset database, so a
// currency manager can be started the way the boot starts it.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/core/main_manager.h"
#include "game/currency/currency_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"

namespace currency_test {

using Vorn::Managers::CurrencyManager;
using Vorn::Managers::MainManager;
using Vorn::Managers::Currencies::Currency;
using Vorn::Managers::Events::CurrencyArgs;
using Vorn::Managers::Events::EventManager;

// Owns the application and, through it, the lifetime of the test's objects. Currency managers are
// made by the test and have to be initialised while this world exists.
class RegistryWorld {
public:
    // Without an argument the store lives in memory, so tests leave nothing behind. A test about
    // restarts passes a store opened on a folder.
    explicit RegistryWorld(
        std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::OpenInMemory()) {
        engine::Prefs::Install(std::move(store));
        engine::Assets::Install(std::make_unique<engine::AssetDatabase>(VELLOX_ASSET_DIR));
        engine::SceneManager::Register("ManagerScene", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("ManagerScene");
        registry = &engine::GameObject::Create("MainManager").AddComponent<MainManager>(false);
        registry->eventManager = std::make_unique<EventManager>();
        registry->eventManager->Initialize();
    }
    ~RegistryWorld() {
        // Shut down first, while assets and preferences are still installed, so objects torn down
        // here can still reach them.
        app.Shutdown();
        engine::Assets::Install(nullptr);
        engine::Prefs::Uninstall();
    }
    RegistryWorld(const RegistryWorld&) = delete;
    RegistryWorld& operator=(const RegistryWorld&) = delete;

    EventManager& Bus() { return *registry->eventManager; }
    void Earn(int32_t id, int32_t amount) {
        // The record lives on the stack, so handlers may use it only during the call. They run
        // before InvokeEvent returns, which lets tests read the balance on the next line.
        CurrencyArgs args(id, amount, false);
        Bus().InvokeEvent(EventTypes::CurrencyEarned, &args);
    }
    void Spend(int32_t id, int32_t amount) {
        CurrencyArgs args(id, amount, false);
        Bus().InvokeEvent(EventTypes::CurrencySpent, &args);
    }
    void LevelLoaded() { Bus().InvokeEvent(EventTypes::LevelLoaded, nullptr); }

    engine::Application app;
    // Not owned here: the component belongs to its game object and is gone once the application
    // shuts down.
    MainManager* registry = nullptr;
};

// A fresh temporary folder per test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vellox-currency-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder, so it needs the
        // string's own writable buffer.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through `ec` instead of throwing out of
        // a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // Not copyable, since two copies would both delete the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline Currency MakeCurrency(int32_t startAmount, bool resetOnLevelChange) {
    Currency c;
    c.currencyAmount = startAmount;
    c.resetOnLevelChange = resetOnLevelChange;
    return c;
}

}  // namespace currency_test
