#pragma once
// MenuManager: owns the panels of the persistent menu canvas. The registry's boot initialises them in a
// fixed order; afterwards the level events open and close them for the whole run.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/input/floating_joystick.h"
#include "engine/sched/coroutine.h"

class SettingsPanel;
class TutorialPanel;

namespace Vorn::Managers::Events {
class EventArgs;
}

namespace Vorn::Managers::Menu {
class GamePanel;
class LoadingPanel;
class PanelManager;
}  // namespace Vorn::Managers::Menu

namespace Vorn::Managers {

class MenuManager : public engine::Behaviour {
public:
    // The panels come back this long (real time) after a level is left.
    static constexpr float kReturnSeconds = 0.5f;

    engine::Ref<engine::FloatingJoystick> SteeringJoystick;
    engine::Ref<Menu::GamePanel> gamePanel;
    engine::Ref<::TutorialPanel> tutorialPanel;
    engine::Ref<Menu::LoadingPanel> loadingPanel;
    engine::Ref<::SettingsPanel> settingsPanel;
    engine::Ref<Menu::PanelManager> failPanel;
    engine::Ref<Menu::PanelManager> successPanel;
    bool youWin = false;
    bool gameOver = false;
    bool isInitialized = false;

    Menu::GamePanel* GamePanel() const;
    Menu::PanelManager* FailPanel() const;
    Menu::PanelManager* SuccessPanel() const;

    // Once; a second call does nothing.
    void Initialize();
    // For a restart button: back to a level scene, whatever the chapter map had chosen.
    void Restart();

    void LevelStart(Events::EventArgs* args);
    void LevelSuccess(Events::EventArgs* args);
    void LevelFail(Events::EventArgs* args);
    void LevelFinish(Events::EventArgs* args);
    void LevelRestart(Events::EventArgs* args);
    void LoadingStart(Events::EventArgs* args);
    void LoadingFinish(Events::EventArgs* args);

private:
    // Only the first result of a level opens a panel. After a win the game panel stays: the race's
    // payout flies into its currency displays, which count up under the results.
    void OpenResult(bool& flag, float delay, engine::Ref<Menu::PanelManager> panel, bool keepGamePanel);
    engine::Coroutine ReturnToGamePanel();
};

}  // namespace Vorn::Managers
