#include "game/levels/level_manager.h"

#include <fmt/format.h>

#include "engine/core/find_objects.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/levels/level_loader.h"
#include "game/levels/level_template.h"

namespace Vorn::Managers {

using Vorn::Managers::Events::LevelLoadedArgs;

void LevelManager::Describe(engine::AssetFields& f) {
    f.Field("MapScene", MapScene);
    f.Required("levelType", levelType);
    f.Field("levelTemplates", levelTemplates);
    f.Field("templateLevelScene", templateLevelScene);
    f.Field("managerScene", managerScene);
    f.Field("scenes", scenes);
    f.Field("useManagerSceneLightingSettings", useManagerSceneLightingSettings);
    f.Field("isRandomAfterFinish", isRandomAfterFinish);
    f.Field("loopStartIndex", loopStartIndex);
}

int32_t LevelManager::LevelCount() const {
    switch (levelType) {
        case LevelTypes::Scene: return static_cast<int32_t>(scenes.size());
        case LevelTypes::Template: return static_cast<int32_t>(levelTemplates.size());
        case LevelTypes::None: return 0;
    }
    return 0;
}

void LevelManager::Initialize() {
    levelId = engine::Prefs::HasKey("Level") ? engine::Prefs::GetInt("Level") : 0;
    if (engine::Prefs::HasKey("LevelList")) {
        std::optional<Scene::LevelList> saved = Scene::LevelList::FromJson(engine::Prefs::GetString("LevelList"));
        if (levelType == LevelTypes::Scene || levelType == LevelTypes::Template) {
            if (!saved) throw engine::NullReferenceError("the saved \"LevelList\" does not read as a level list");
            levelList = std::move(*saved);
            int32_t count = LevelCount();
            // The designers changed the number of levels while the player is still in the first pass.
            if (static_cast<int32_t>(levelList.levels.size()) != count && levelId < count) CreateLevelList();
        } else if (saved) {
            levelList = std::move(*saved);
        }
    } else {
        engine::Log::Info("Create level List");
        CreateLevelList();
    }
    LoadLevel();
}

void LevelManager::CreateLevelList() {
    levelList.levels.clear();
    for (int32_t i = 0; i < LevelCount(); ++i) levelList.levels.push_back(i);
    engine::Prefs::SetString("LevelList", levelList.ToJson());
}

int32_t LevelManager::PickIndex() const {
    if (levelList.levels.empty()) throw engine::IndexError("the level list is empty: there is no level to load");
    int32_t position = levelId % static_cast<int32_t>(levelList.levels.size());
    if (position < 0) throw engine::IndexError(fmt::format("level position {} is outside the level list", position));
    int32_t count = LevelCount();
    if (count == 0) throw engine::IndexError("there are no levels of the current type");
    int32_t index = levelList.levels[position] % count;
    if (index < 0) throw engine::IndexError(fmt::format("level index {} is outside the levels", index));
    return index;
}

void LevelManager::LoadLevel() {
    levelLoader = engine::FindObjectOfType<Scene::LevelLoader>();
    MainManager& registry = *MainManager::Instance();
    if (levelType == LevelTypes::Scene) {
        if (!registry.lastLoadedScene.empty()) engine::SceneManager::UnloadSceneAsync(registry.lastLoadedScene);
        const Vorn::Utility::SceneReference* target;
        if (registry.loadType == LoadType::MapScene) {
            target = &MapScene;
        } else {
            target = &scenes.at(PickIndex());
        }
        registry.lastLoadedScene = target->scenePath;
        levelLoader.Checked().LoadLevel(*target, engine::LoadSceneMode::Additive, [this] { SceneLoaded(); });
    } else {
        if (engine::GameObject* previous = registry.LastLoadedSceneTemplate()) {
            engine::SceneManager::UnloadScene(NameFromPath(templateLevelScene.scenePath));
            engine::Object::Destroy(previous);
        }
        levelLoader.Checked().LoadLevel(templateLevelScene, engine::LoadSceneMode::Additive,
                                        [this] { TemplateLoaded(); });
    }
    levelLoader.Checked().UnloadLevel();
}

void LevelManager::SceneLoaded() {
    LevelLoadedArgs args(loopStartIndex, static_cast<int32_t>(scenes.size()), isRandomAfterFinish, true,
                         useManagerSceneLightingSettings);
    MainManager::Instance()->EventManager().InvokeEvent(EventTypes::LevelLoaded, &args);
}

void LevelManager::TemplateLoaded() {
    // Any template still standing in the shared scene goes first; disposing it releases nothing.
    std::vector<Scene::LevelTemplate*> markers = engine::FindObjectsOfType<Scene::LevelTemplate>();
    std::vector<engine::Ref<Scene::LevelTemplate>> standing(markers.begin(), markers.end());
    for (auto& ref : standing) {
        if (Scene::LevelTemplate* marker = ref.Get()) {
            marker->Dispose();
            engine::Object::DestroyImmediate(&marker->gameObject());
        }
    }
    MainManager& registry = *MainManager::Instance();
    const engine::Template& chosen = levelTemplates.at(PickIndex());
    engine::GameObject& instance = engine::Instantiate(chosen);
    registry.lastLoadedSceneTemplate = &instance;
    registry.lastLoadedScene = templateLevelScene.scenePath;
    engine::Ref<engine::Scene> scene = engine::SceneManager::GetSceneByName(NameFromPath(templateLevelScene.scenePath));
    engine::SceneManager::MoveGameObjectToScene(instance, scene.Checked());
    LevelLoadedArgs args(loopStartIndex, static_cast<int32_t>(levelTemplates.size()), isRandomAfterFinish, false,
                         useManagerSceneLightingSettings);
    registry.EventManager().InvokeEvent(EventTypes::LevelLoaded, &args);
}

std::string LevelManager::NameFromPath(std::string_view buildPath) {
    size_t slash = buildPath.rfind('/');
    std::string_view file = slash == std::string_view::npos ? buildPath : buildPath.substr(slash + 1);
    size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) {
        throw engine::ArgumentError(fmt::format("the scene path '{}' has no file extension", buildPath));
    }
    return std::string(file.substr(0, dot));
}

}  // namespace Vorn::Managers
