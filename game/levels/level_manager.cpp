/*
 * Reads the stored counter and play order, chooses a level from them, has the level loader load
 * its scene and then raises LevelLoaded. Control runs from Initialize through LoadLevel to
 * StartLoad and ends in one of the callbacks SceneLoaded, TemplateLoaded or LoadRefused. Scene
 * levels are chosen before the load, templates only after the shared scene has arrived. A level
 * that fails to build goes into leftOut, which PickIndex skips; when no level remains, the game
 * quits with an error. MainManager keeps the last loaded scene and template, so that the next load
 * can remove them.
 */
#include "game/levels/level_manager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/application.h"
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
    // Reached only by a value outside the enumerators, which a cast from an integer can produce.
    return 0;
}

// The order matters: ReadLevelList compares the list with levelId, so the counter must be read
// first, and LoadLevel needs both.
void LevelManager::Initialize() {
    levelId = ReadLevelCounter();
    if (engine::Prefs::HasKey("LevelList")) {
        ReadLevelList();
    } else {
        engine::Log::Info("Create level List");
        CreateLevelList();
    }
    LoadLevel();
}

int32_t LevelManager::ReadLevelCounter() {
    if (!engine::Prefs::HasKey("Level")) return 0;
    const int32_t level = engine::Prefs::GetInt("Level");
    if (level >= 0) return level;
    // A counter of won races is never negative; such a value would pick no level at all.
    engine::Log::Error("the stored \"Level\" ({}) is negative; it is read as 0",
                       engine::Prefs::Describe("Level"));
    // Written back, so the next read finds 0 and logs nothing, and other readers of the key see
    // the same value.
    engine::Prefs::SetInt("Level", 0);
    return 0;
}

void LevelManager::ReadLevelList() {
    std::optional<Scene::LevelList> saved = Scene::LevelList::FromJson(engine::Prefs::GetString("LevelList"));
    // Without a level type there is no count to test the entries against, so a readable list is
    // taken as it stands and an unreadable one leaves levelList unchanged.
    if (levelType != LevelTypes::Scene && levelType != LevelTypes::Template) {
        if (saved) levelList = std::move(*saved);
        return;
    }
    // An unreadable text counts as a fault too, so once the fault is known to be empty, saved is
    // sure to hold a list.
    std::string fault = saved ? FaultOf(*saved) : "does not read as a level list";
    if (!fault.empty()) {
        // A damaged store or a hand edit: played from, it would stop every later load for good.
        engine::Log::Error("the stored \"LevelList\" ({}) {}; it is rebuilt as on a first start",
                           engine::Prefs::Describe("LevelList"), fault);
        CreateLevelList();
        return;
    }
    levelList = std::move(*saved);
    // With 5 saved entries and 6 levels, a counter of 3 rebuilds the list as 0 to 5, while a
    // counter of 8 keeps the saved order of 5.
    const int32_t count = LevelCount();
    // The designers changed the number of levels while the player is still in the first pass.
    if (static_cast<int32_t>(levelList.levels.size()) != count && levelId < count) CreateLevelList();
}

// The text returned continues the sentence of the caller's log message. Only emptiness and the
// range 0 to count - 1 are tested: a list with duplicates, or with fewer entries than there are
// levels, passes.
std::string LevelManager::FaultOf(const Scene::LevelList& list) const {
    if (list.levels.empty()) return "holds no level";
    const int32_t count = LevelCount();
    for (int32_t entry : list.levels) {
        if (entry < 0 || entry >= count)
            return fmt::format("names level {}, but there are {} levels", entry, count);
    }
    return {};
}

// Three levels give the order 0, 1, 2, which replaces the stored one. With no levels an empty list
// is saved, and PickIndex then throws.
void LevelManager::CreateLevelList() {
    levelList.levels.clear();
    for (int32_t i = 0; i < LevelCount(); ++i) levelList.levels.push_back(i);
    engine::Prefs::SetString("LevelList", levelList.ToJson());
}

// This name is the key used in leftOut, so levels that share a name are left out together.
std::string LevelManager::LevelNameAt(int32_t index) const {
    if (levelType == LevelTypes::Template) return levelTemplates.at(static_cast<size_t>(index)).name();
    return NameFromPath(scenes.at(static_cast<size_t>(index)).scenePath);
}

void LevelManager::StartWith(std::string_view sceneName) {
    const std::vector<std::string> names = StartableScenes();
    if (std::find(names.begin(), names.end(), sceneName) == names.end()) {
        throw engine::ArgumentError(fmt::format("there is no scene '{}' to start in", sceneName));
    }
    startWith = sceneName;
}

std::vector<std::string> LevelManager::StartableScenes() const {
    std::vector<std::string> names;
    for (const auto& scene : scenes) names.push_back(NameFromPath(scene.scenePath));
    if (!MapScene.scenePath.empty()) names.push_back(NameFromPath(MapScene.scenePath));
    return names;
}

void LevelManager::LeaveOut(std::string_view levelName, std::string_view why) {
    // emplace reports false for a name already in the set, which keeps the log to one message per
    // level.
    if (!leftOut.emplace(levelName).second) return;
    engine::Log::Error("the level '{}' is left out of the order for this run: {}", levelName, why);
}

// Maps the counter onto the order and goes round it: with the list 3, 1, 2, 0 and a counter of 6,
// the position is 6 % 4 = 2 and the level is 2. If that one is left out, the next step gives
// position 3 and level 0, then position 0 and level 3.
int32_t LevelManager::PickIndex() const {
    if (levelList.levels.empty())
        throw engine::IndexError("the level list is empty: there is no level to load");
    const int32_t size = static_cast<int32_t>(levelList.levels.size());
    int32_t position = levelId % size;
    // The remainder takes the sign of the counter, so a negative levelId would give a negative
    // position.
    if (position < 0)
        throw engine::IndexError(fmt::format("level position {} is outside the level list", position));
    int32_t count = LevelCount();
    // Must come before the loop, which divides by count.
    if (count == 0) throw engine::IndexError("there are no levels of the current type");
    // A level that cannot be built this run gives its turn to the next one in the order.
    for (int32_t step = 0; step < size; ++step) {
        int32_t index = levelList.levels[(position + step) % size] % count;
        if (index < 0) throw engine::IndexError(fmt::format("level index {} is outside the levels", index));
        // The name is worked out only when something has been left out.
        if (leftOut.empty() || !IsLeftOut(LevelNameAt(index))) return index;
    }
    throw engine::IndexError("no level of the order can be built in this run");
}

void LevelManager::LoadLevel() {
    levelLoader = engine::FindObjectOfType<Scene::LevelLoader>();
    try {
        StartLoad(true);
    } catch (const engine::IndexError& e) {
        // With nothing left out, the error comes from the level data or the list itself and goes
        // on to the caller. Otherwise the levels have run out during this run, and the game ends
        // with a message.
        if (leftOut.empty()) throw;
        engine::Application::QuitWithError(fmt::format("the game cannot go on: {}", e.what()));
        return;
    }
    // The load has only been started here; the loader's one second delay runs beside it.
    levelLoader.Checked().UnloadLevel();
}

void LevelManager::StartLoad(bool unloadPrevious) {
    MainManager& registry = *MainManager::Instance();
    // Binds the level's name into the refusal callback, since the choice is not stored anywhere
    // else. An empty name marks a scene that has no substitute.
    auto refusedAs = [this](std::string levelName) {
        return
            [this, levelName = std::move(levelName)](const std::string& why) { LoadRefused(levelName, why); };
    };
    if (levelType == LevelTypes::Scene) {
        if (unloadPrevious && !registry.lastLoadedScene.empty()) {
            engine::SceneManager::UnloadSceneAsync(registry.lastLoadedScene);
        }
        const Vorn::Utility::SceneReference* target;
        std::string levelName;
        // The exchange empties startWith, so it serves a single load. If that level is refused,
        // the retry follows loadType and the progress.
        const std::string start = std::exchange(startWith, std::string());
        if (!start.empty() && start == NameFromPath(MapScene.scenePath)) {
            // The game after the load treats it as the map it is.
            registry.loadType = LoadType::MapScene;
            target = &MapScene;
        } else if (!start.empty()) {
            auto named = std::find_if(scenes.begin(), scenes.end(),
                                      [&](const auto& scene) { return NameFromPath(scene.scenePath) == start; });
            // StartWith accepts only known names and the map was handled above, so the search
            // succeeds as long as scenes has not changed since.
            target = &*named;
            levelName = start;
        } else if (registry.loadType == LoadType::MapScene) {
            target = &MapScene;
        } else {
            const int32_t index = PickIndex();
            target = &scenes.at(static_cast<size_t>(index));
            levelName = LevelNameAt(index);
        }
        registry.lastLoadedScene = target->scenePath;
        levelLoader.Checked().LoadLevel(
            *target, engine::LoadSceneMode::Additive, [this] { SceneLoaded(); },
            refusedAs(std::move(levelName)));
    } else {
        if (engine::GameObject* previous = registry.LastLoadedSceneTemplate(); previous && unloadPrevious) {
            engine::SceneManager::UnloadScene(NameFromPath(templateLevelScene.scenePath));
            engine::Object::Destroy(previous);
        }
        // No level is chosen yet, so the refusal carries an empty name and ends the game.
        levelLoader.Checked().LoadLevel(
            templateLevelScene, engine::LoadSceneMode::Additive, [this] { TemplateLoaded(); },
            refusedAs(std::string()));
    }
}

void LevelManager::LoadRefused(std::string levelName, const std::string& why) {
    if (levelName.empty()) {
        // The map or the shared template scene: nothing else could stand in for it.
        engine::Application::QuitWithError(fmt::format("the game cannot go on: {}", why));
        return;
    }
    // The scene's refusal has logged the fault itself (its file and field); said once is enough.
    LeaveOut(levelName, "its scene could not be built (the error before says why)");
    try {
        // The first attempt has already asked for the previous scene's unload, and lastLoadedScene
        // now names the refused scene, so there is nothing to unload. PickIndex passes over the
        // level just left out.
        StartLoad(false);
    } catch (const std::exception& e) {
        engine::Application::QuitWithError(fmt::format("the game cannot go on: {}", e.what()));
    }
}

// The map's load ends here too, with the same arguments. args is a local, so its address is good
// only until this method returns.
void LevelManager::SceneLoaded() {
    LevelLoadedArgs args(loopStartIndex, static_cast<int32_t>(scenes.size()), isRandomAfterFinish, true,
                         useManagerSceneLightingSettings);
    MainManager::Instance()->EventManager().InvokeEvent(EventTypes::LevelLoaded, &args);
}

void LevelManager::TemplateLoaded() {
    // Any template still standing in the shared scene goes first; disposing it releases nothing.
    std::vector<Scene::LevelTemplate*> markers = engine::FindObjectsOfType<Scene::LevelTemplate>();
    // Held as references and tested again in the loop, because destroying one object can take a
    // marker nested below it along.
    std::vector<engine::Ref<Scene::LevelTemplate>> standing(markers.begin(), markers.end());
    for (auto& ref : standing) {
        if (Scene::LevelTemplate* marker = ref.Get()) {
            marker->Dispose();
            engine::Object::DestroyImmediate(&marker->gameObject());
        }
    }
    MainManager& registry = *MainManager::Instance();
    engine::GameObject* built = nullptr;
    // Each failed build adds a name to leftOut and PickIndex never returns such a level, so the
    // loop ends with an instance or with an IndexError.
    while (!built) {
        int32_t index = 0;
        try {
            index = PickIndex();
        } catch (const engine::IndexError& e) {
            if (leftOut.empty()) throw;
            engine::Application::QuitWithError(fmt::format("the game cannot go on: {}", e.what()));
            return;
        }
        try {
            built = &engine::Instantiate(levelTemplates.at(static_cast<size_t>(index)));
        } catch (const std::exception& e) {
            // Its file is broken: the next template of the order stands in, as for level scenes.
            LeaveOut(LevelNameAt(index), e.what());
        }
    }
    engine::GameObject& instance = *built;
    // The registry is updated and the instance moved into the shared scene before the event is
    // raised, so handlers find the new level in place.
    registry.lastLoadedSceneTemplate = &instance;
    registry.lastLoadedScene = templateLevelScene.scenePath;
    engine::Ref<engine::Scene> scene =
        engine::SceneManager::GetSceneByName(NameFromPath(templateLevelScene.scenePath));
    engine::SceneManager::MoveGameObjectToScene(instance, scene.Checked());
    LevelLoadedArgs args(loopStartIndex, static_cast<int32_t>(levelTemplates.size()), isRandomAfterFinish,
                         false, useManagerSceneLightingSettings);
    registry.EventManager().InvokeEvent(EventTypes::LevelLoaded, &args);
}

// The folder is cut off first, so a dot in a folder name does not count as an extension. Only the
// last dot splits the file name: "Levels/Track3.b.scene" gives "Track3.b".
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
