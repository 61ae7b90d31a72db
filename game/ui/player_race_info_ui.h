#pragma once
// PlayerRaceInfoUI: the race display of a level: the level label, the player car's speed, its place,
// the race progress in percent and the NOS gauge. Speed, place and NOS come from the bus; the progress
// is read every frame from the player's standing once the race has started. It belongs to the level
// and is initialised with the level's objects, after the level's references exist.
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/core/initializable.h"
#include "game/ui/fill_panel.h"
#include "game/ui/panel_manager.h"

class DriverInfo;

class PlayerRaceInfoUI : public Vorn::Managers::Menu::PanelManager, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> placementText;
    engine::Ref<engine::Text> progressText;
    engine::Ref<Vorn::Utility::FillPanel> nosProgress;
    float speedValue = 0.0f;
    // The track percent (0..1) at which the progress reads 100.
    float finishObjectPercent = 1.0f;
    float playerPercent = 0.0f;
    bool init = false;
    engine::Ref<DriverInfo> playerDriverInfo;

    // Needs GameClassesReferences::Instance with the player, the track spline and a finish line
    // (WinCheck) in the loaded scenes: NullReferenceError otherwise.
    void Initialize() override;
    void GetFinishObjectPercent();

    void LevelLoaded(EventArgs* args);
    void PlayerCarSpeed(EventArgs* args);
    void PlayerPlacement(EventArgs* args);
    void PlayerNosValue(EventArgs* args);
    void OnLevelSuccess(EventArgs* args);
    void LevelStart(EventArgs* args);

protected:
    void Update() override;
};
