/*
 * Drives the level cycle from handlers on the event bus. A restart or finish loads the loader
 * scene; when LevelLoaded arrives, the level's own objects are started first and the priority pass
 * follows. A success saves the counter and, when due, a new level order, using the level counts
 * that the last LevelLoaded brought. The level counter and order live in the prefs, the rest in
 * this object.
 */
#include "game/core/game_manager.h"

#include "engine/core/find_objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/math/mathf.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_classes_references.h"
#include "game/race/driver_info.h"
#include "game/core/level_initializable_check.h"
#include "game/core/main_manager.h"
#include "game/core/vorn_behaviour.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/events/event_runner.h"
#include "game/utility/list_extension.h"

namespace Vorn::Managers {

using Events::EventArgs;
using Events::EventManager;
using Events::LevelLoadedArgs;

void GameManager::Initialize() {
    EventManager& events = MainManager::Instance()->EventManager();
    // The false keeps these handlers registered past the end of a level, as they serve every level
    // of the run.
    events.Register(EventTypes::LevelRestart, EventManager::SimpleCallback(this, &GameManager::LoadLevel), false);
    events.Register(EventTypes::LevelFinish, EventManager::SimpleCallback(this, &GameManager::LoadLevel), false);
    events.Register(EventTypes::LevelSuccess, EventManager::SimpleCallback(this, &GameManager::LevelSuccess), false);
    events.Register(EventTypes::LevelLoaded, EventManager::SimpleCallback(this, &GameManager::LevelLoaded), false);
}

void GameManager::LevelLoaded(EventArgs* args) {
    MainManager& registry = *MainManager::Instance();
    // Arguments of another type, or none, leave the active scene and the level counts as they
    // were.
    if (auto* loaded = dynamic_cast<LevelLoadedArgs*>(args)) {
        // The active scene supplies the lighting.
        if (!loaded->useManagerSceneLightSettings) {
            // lastLoadedScene must already hold the new level's path when the event is raised.
            engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByPath(registry.lastLoadedScene));
        }
        tutorialLevelCount = loaded->tutorialLevelCount;
        totalLevelCount = loaded->totalLevelCount;
        shuffle = loaded->shuffle;
    }
    // When the map was loaded there is no level to start, so no check is looked for.
    if (registry.loadType == LoadType::Level) {
        LevelInitializableCheck* check = engine::FindObjectOfType<LevelInitializableCheck>();
        if (!check) throw engine::NullReferenceError("the loaded level has no active LevelInitializableCheck");
        check->LevelInitialized();
    }
    // From here LoadLevel accepts requests again; until now it ignored them, so a level cannot be
    // replaced while its objects are starting.
    levelLoadUnderWay_ = false;
    // Runs after the level's own pass, so an OnSceneLoadComplete can use what the IInitializable
    // objects have set up.
    Game::VornBehaviour::Initialize();
    startGame = false;
}

void GameManager::StartGame() {
    if (startGame) return;
    startGame = true;
    Events::EventRunner::LevelStart();
}

void GameManager::StartGame(EventArgs*) {
    Events::EventRunner::LevelStart();
    // StartGame is overloaded, so the cast states which of the two the callback means.
    // Unregistering makes a later hold start nothing.
    MainManager::Instance()->EventManager().Unregister(
        EventTypes::OnHoldStart,
        EventManager::SimpleCallback(this, static_cast<void (GameManager::*)(EventArgs*)>(&GameManager::StartGame)));
}

void GameManager::LoadLevel(EventArgs*) {
    // A second request while one is on its way (a double tap) would bring the level twice and leave a
    // loader scene behind.
    if (LevelLoadUnderWay()) return;
    levelLoadUnderWay_ = true;
    // Additive, so that the scenes already loaded, the managers' among them, stay in place.
    loaderLoad_ = engine::SceneManager::LoadSceneAsync("LevelLoaderScene", engine::LoadSceneMode::Additive);
}

// A refused loader load counts as not under way although the flag is still set, so the player can
// ask again. Without an operation to query, the flag alone decides.
bool GameManager::LevelLoadUnderWay() const {
    return levelLoadUnderWay_ && !(loaderLoad_ && loaderLoad_->isRefused());
}

void GameManager::LevelSuccess(EventArgs*) {
    GameClassesReferences& level = GameClassesReferences::Instance.Checked();
    DriverInfo& player = level.PlayerComponentInfos.Checked().PlayerDriverInfo.Checked();
    // Places one to three advance the counter; a fourth place leaves it but still goes through the
    // checks below. The saturated add stops at the largest integer instead of wrapping.
    if (player.Placement <= 3) {
        engine::Prefs::SetInt("Level", engine::Mathf::AddSaturated(engine::Prefs::GetInt("Level", 0), 1));
    }

    int32_t levelCounter = engine::Prefs::GetInt("Level", 0);
    // The counter is read after the increment, so the second counted win already sends the next
    // load to the map.
    if (levelCounter >= 2) MainManager::Instance()->loadType = LoadType::MapScene;

    std::optional<Scene::LevelList> saved = Scene::LevelList::FromJson(engine::Prefs::GetString("LevelList"));
    if (!saved) throw engine::NullReferenceError("the saved \"LevelList\" does not read as a level list");
    const int32_t size = static_cast<int32_t>(saved->levels.size());

    bool rebuild;
    // Tested before the next branch, so that a counter of 0 with an empty saved list still gets an
    // order built.
    if (levelCounter == size) {
        rebuild = true;
    } else if (levelCounter <= 0) {
        return;
    } else if (size == 0) {
        // An empty list has no length to divide by, so it must not reach the remainder below.
        rebuild = levelCounter == totalLevelCount;
    } else {
        // Once past the first run through the levels, a new order is due each time the saved list
        // has been played. With totalLevelCount 10 and a list of 8, a counter of 18 gives 8 % 8 =
        // 0 and rebuilds, while 19 gives 1 and returns.
        rebuild = (levelCounter - totalLevelCount) % size == 0;
    }
    if (!rebuild) return;

    Scene::LevelList list = CreateLevelList();
    // Checked before the erase, whose end iterator would otherwise lie outside the list.
    if (tutorialLevelCount > static_cast<int32_t>(list.levels.size()) || tutorialLevelCount < 0) {
        throw engine::ArgumentError("more tutorial levels than levels: the level order stays as it was");
    }
    // Tutorial levels are the lowest indices: of 10 levels with 2 tutorials, 2 to 9 remain.
    // Shuffling comes after, so no tutorial level gets mixed in.
    list.levels.erase(list.levels.begin(), list.levels.begin() + tutorialLevelCount);
    if (shuffle) Vorn::Extensions::ListExtension::Shuffle(list.levels);
    engine::Prefs::SetString("LevelList", list.ToJson());
}

Scene::LevelList GameManager::CreateLevelList() const {
    Scene::LevelList list;
    for (int32_t i = 0; i < totalLevelCount; ++i) list.levels.push_back(i);
    return list;
}

}  // namespace Vorn::Managers
