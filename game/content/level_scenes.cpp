// The level scenes. Each holds what a level's two initialisation passes need: the marker at its root,
// the registry of its race objects first below it, the level's settings, the track and the player's
// standing.
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/spline/spline_computer.h"
#include "game/content/content.h"
#include "game/core/game_classes_references.h"
#include "game/core/level_initializable_check.h"
#include "game/race/ai_difficulty_settings.h"
#include "game/race/driver_info.h"
#include "game/race/level_info.h"
#include "game/race/player_component_infos.h"

namespace game::content {

namespace {

struct LevelScene {
    const char* name;
    const char* difficulty;
    float roadWidth;
};

const std::vector<LevelScene>& LevelScenes() {
    static const std::vector<LevelScene> levels = {
        {"Level01", "difficulty/Tutorial", 17.5f}, {"Level02", "difficulty/Tutorial", 17.5f},
        {"Level03", "difficulty/Easy", 17.5f},     {"Level04", "difficulty/Easy", 16.0f},
        {"Level05", "difficulty/Normal", 16.0f},   {"Level06", "difficulty/Normal", 15.0f},
        {"Level07", "difficulty/Hard", 15.0f},     {"Level08", "difficulty/Hard", 14.0f},
    };
    return levels;
}

void BuildLevel(engine::Scene& scene, const LevelScene& level) {
    engine::GameObject& root = scene.CreateGameObject(level.name);
    root.AddComponent<LevelInitializableCheck>();
    auto& references = root.CreateChild("GameClassesReferences").AddComponent<GameClassesReferences>();

    auto& info = root.CreateChild("LevelInfo").AddComponent<LevelInfo>();
    info.AIDifficultySettings = &engine::Assets::Load<AIDifficultySettings>(level.difficulty);
    info.RoadWidths = level.roadWidth;

    auto& track = root.CreateChild("TrackSpline").AddComponent<engine::SplineComputer>();
    track.SetPoints({{engine::Vec3(0, 0, 0)}, {engine::Vec3(0, 0, 200)}, {engine::Vec3(40, 0, 400)}});

    engine::GameObject& player = root.CreateChild("Player");
    player.SetTag("Player");
    auto& components = player.AddComponent<PlayerComponentInfos>();
    components.PlayerDriverInfo = &player.AddComponent<DriverInfo>();
    references.PlayerComponentInfos = &components;
}

void BuildTemplateLevelScene(engine::Scene&) {}

void BuildChapterMapScene(engine::Scene& scene) { scene.CreateGameObject("ChapterMap"); }

}  // namespace

void RegisterLevelScenes() {
    for (const LevelScene& level : LevelScenes()) {
        engine::SceneManager::Register(level.name, std::string("Scenes/Levels/") + level.name + ".scene",
                                       [&level](engine::Scene& scene) { BuildLevel(scene, level); });
    }
    engine::SceneManager::Register("TemplateLevelScene", "Scenes/TemplateLevelScene.scene", BuildTemplateLevelScene);
    engine::SceneManager::Register("ChapterMapScene", "Scenes/ChapterMapScene.scene", BuildChapterMapScene);
}

}  // namespace game::content
