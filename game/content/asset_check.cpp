/*
 * Loads the manager assets and difficulty settings at boot purely to see whether they load, so
 * that a failure surfaces here as an exception. CheckDesignerAssets turns the first one into an
 * ended run and a false result; when they all load, it passes the level manager on to the check of
 * the level files.
 */
#include "game/content/asset_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "game/audio/scriptable_audio.h"
#include "game/core/asset_manager.h"
#include "game/core/editor_game_settings.h"
#include "game/currency/currency_manager.h"
#include "game/levels/level_manager.h"
#include "game/pooling/scriptable_pooling.h"
#include "game/race/ai_difficulty_settings.h"
#include "game/race/ai_drive_data.h"
#include "game/race/environment_info.h"
#include "game/race/player_data.h"
#include "game/services/settings_manager.h"

namespace game::content {

namespace {

// The difficulty settings are named by the level files, so the whole folder is needed.
std::vector<std::string> DifficultyNames() {
    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path folder = engine::Assets::Current().root() / "difficulty";
    // The error_code overload makes a missing folder an empty range instead of a throw, so
    // LoadEssentials can report it with its own message.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // For example, hard.json becomes difficulty/hard, the asset name without its extension.
        if (entry.path().extension() == ".json")
            names.push_back("difficulty/" + entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the first broken file reported the same on
    // each run.
    std::sort(names.begin(), names.end());
    return names;
}

void LoadEssentials() {
    using namespace Vorn::Managers;
    engine::Resources::Load<EditorGameSettings>("Managers/EditorGameSettings");
    engine::Assets::Load<AssetManager>("managers/AssetManager");
    engine::Assets::Load<ShopManager>("managers/ShopManager");
    engine::Assets::Load<CurrencyManager>("managers/CurrencyManager");
    engine::Assets::Load<SettingsManager>("managers/SettingsManager");
    engine::Assets::Load<Audio::ScriptableAudio>("managers/ScriptableAudio");
    engine::Assets::Load<Pool::ScriptablePooling>("managers/ScriptablePooling");
    engine::Assets::Load<LevelManager>("managers/LevelManager");
    engine::Assets::Load<PlayerData>("managers/PlayerData");
    engine::Assets::Load<AIDriveData>("managers/AIDriveData");
    engine::Assets::Load<EnvironmentInfo>("managers/EnvironmentInfo");
    const std::vector<std::string> difficulties = DifficultyNames();
    if (difficulties.empty()) throw engine::KeyError("no difficulty settings (assets/difficulty/*.json)");
    for (const std::string& name : difficulties) engine::Assets::Load<AIDifficultySettings>(name);
}

}  // namespace

bool CheckDesignerAssets() {
    try {
        LoadEssentials();
    } catch (const std::exception& e) {
        engine::Application::QuitWithError(fmt::format("the game could not boot: {}", e.what()));
        // The caller must still stop on false: BuildEmptyScene then creates no SceneUnloader.
        return false;
    }
    // Reached only after LoadEssentials has loaded this same asset.
    CheckLevelFiles(engine::Assets::Load<Vorn::Managers::LevelManager>("managers/LevelManager"));
    return true;
}

}  // namespace game::content
