#pragma once
// LevelManager: picks the level to show from the saved counter and order and loads it beside the
// manager scene, then reports LevelLoaded.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/template_field.h"
#include "engine/core/ref.h"
#include "engine/core/templates.h"
#include "game/levels/level_list.h"
#include "game/levels/level_types.h"
#include "game/levels/scene_reference.h"

namespace Vorn::Managers::Scene {
class LevelLoader;
}

namespace Vorn::Managers {

class LevelManager : public engine::DataAsset {
    VELLOX_DATA_ASSET(LevelManager)
public:
    Vorn::Utility::SceneReference MapScene;
    LevelTypes levelType = LevelTypes::None;
    std::vector<engine::Template> levelTemplates;
    Vorn::Utility::SceneReference templateLevelScene;
    Vorn::Utility::SceneReference managerScene;
    std::vector<Vorn::Utility::SceneReference> scenes;
    bool useManagerSceneLightingSettings = false;
    bool isRandomAfterFinish = false;
    int32_t loopStartIndex = 0;

    // Run-time state, read again from the store at every load.
    int32_t levelId = 0;
    Scene::LevelList levelList;
    engine::Ref<Scene::LevelLoader> levelLoader;
    // Levels (scene or template names) that cannot be built in this run, found at boot or at their
    // load; the order skips them to the next level.
    std::set<std::string, std::less<>> leftOut;

    void Describe(engine::AssetFields& f) override;

    int32_t LevelId() const { return levelId; }
    LevelTypes LevelType() const { return levelType; }

    void Initialize();
    void LoadLevel();
    void CreateLevelList();
    // Leaves a level out of the order for the rest of the run (logged once, with why).
    void LeaveOut(std::string_view levelName, std::string_view why);
    bool IsLeftOut(std::string_view levelName) const { return leftOut.find(levelName) != leftOut.end(); }
    // A designer's start: the first load of the run opens this scene (a level scene's name or the map
    // scene's) instead of the one the progress names; later loads follow the progress again.
    // ArgumentError for a name that is neither.
    void StartWith(std::string_view sceneName);
    // The names StartWith accepts: the level scenes in order, then the map scene.
    std::vector<std::string> StartableScenes() const;
    // "Levels/Track3.scene" gives "Track3"; ArgumentError when the file name has no extension.
    static std::string NameFromPath(std::string_view buildPath);

private:
    int32_t LevelCount() const;
    std::string LevelNameAt(int32_t index) const;
    int32_t PickIndex() const;
    int32_t ReadLevelCounter();
    void ReadLevelList();
    // Why a list read from the store cannot be played from, or empty when it can.
    std::string FaultOf(const Scene::LevelList& list) const;
    void StartLoad(bool unloadPrevious);
    // The scene of a pending StartWith, consumed by the first load.
    std::string startWith;
    void LoadRefused(std::string levelName, const std::string& why);
    void SceneLoaded();
    void TemplateLoaded();
};

}  // namespace Vorn::Managers
