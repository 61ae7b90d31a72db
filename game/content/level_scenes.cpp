// The level scenes and level templates, each built from its level file, and the scenes around them.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/templates.h"
#include "game/content/asset_check.h"
#include "game/content/chapter_map.h"
#include "game/content/content.h"
#include "game/content/level_builder.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_template.h"

namespace game::content {

namespace {

const std::vector<std::string>& LevelScenes() {
    static const std::vector<std::string> levels = {"Level01", "Level02", "Level03", "Level04",
                                                    "Level05", "Level06", "Level07", "Level08"};
    return levels;
}

const std::vector<std::string>& LevelTemplates() {
    static const std::vector<std::string> templates = {"Template_Dunes", "Template_Forest", "Template_Summit"};
    return templates;
}

void BuildTemplateLevelScene(engine::Scene&) {}

void CheckLevelFile(Vorn::Managers::LevelManager& levels, const std::string& name) {
    // Only whether it is there: a file that is there but broken is found when its level loads, and the
    // boot stays as quick as reading the files it needs at once.
    const std::string asset = "levels/" + name;
    try {
        if (!engine::Assets::Current().Exists(asset)) {
            levels.LeaveOut(name, fmt::format("its file assets/{}.json is missing", asset));
        }
    } catch (const std::exception& e) {
        levels.LeaveOut(name, e.what());
    }
}

}  // namespace

void CheckLevelFiles(Vorn::Managers::LevelManager& levels) {
    for (const std::string& name : LevelScenes()) CheckLevelFile(levels, name);
    for (const std::string& name : LevelTemplates()) CheckLevelFile(levels, name);
}

void RegisterLevelScenes() {
    for (const std::string& name : LevelScenes()) {
        engine::SceneManager::Register(name, "Scenes/Levels/" + name + ".scene",
                                       [name](engine::Scene& scene) { BuildLevelScene(scene, name); });
    }
    for (const std::string& name : LevelTemplates()) {
        engine::Templates::Register(name, [name](engine::GameObject& root) {
            root.AddComponent<Vorn::Managers::Scene::LevelTemplate>();
            BuildLevelTree(root, engine::Assets::Load<LevelFile>("levels/" + name));
        });
    }
    engine::SceneManager::Register("TemplateLevelScene", "Scenes/TemplateLevelScene.scene", BuildTemplateLevelScene);
    engine::SceneManager::Register("ChapterMapScene", "Scenes/ChapterMapScene.scene", BuildChapterMapScene);
}

}  // namespace game::content
