/*
 * Connects the level and scene-load events to the panels of the menu. Initialize readies the
 * panels first and registers the handlers after that, so no handler here works on a panel that is
 * not set up. A result sets youWin or gameOver, which blocks further results until LevelStart
 * clears both, and opens its panel after a delay. Finish and restart share one coroutine that
 * closes the result panels and brings the game panel back.
 */
#include "game/ui/menu_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/sched/coroutines.h"
#include "game/core/editor_game_settings.h"
#include "game/core/initializable.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/events/event_runner.h"
#include "game/ui/game_panel.h"
#include "game/ui/loading_panel.h"
#include "game/ui/settings_panel.h"
#include "game/ui/tutorial_panel.h"
#include "game/utility/delayer.h"

namespace Vorn::Managers {

using Events::EventArgs;
using Events::EventManager;

namespace {
::EditorGameSettings& GameSettings() {
    ::EditorGameSettings* settings = MainManager::Instance()->EditorGameSettings();
    if (!settings) throw engine::NullReferenceError("the registry has no game settings");
    return *settings;
}
}  // namespace

Menu::GamePanel* MenuManager::GamePanel() const { return gamePanel.Get(); }

Menu::PanelManager* MenuManager::FailPanel() const { return failPanel.Get(); }

Menu::PanelManager* MenuManager::SuccessPanel() const { return successPanel.Get(); }

void MenuManager::Initialize() {
    if (isInitialized) return;
    gamePanel.Checked().Initialize();
    tutorialPanel.Checked().Initialize();
    settingsPanel.Checked().Initialize();
    failPanel.Checked().Initialize();
    successPanel.Checked().Initialize();
    loadingPanel.Checked().Initialize();

    EventManager& events = MainManager::Instance()->EventManager();
    auto on = [&](EventTypes type, void (MenuManager::*handler)(EventArgs*)) {
        // The false turns off automatic unregistering, so the handlers last for the whole run. The
        // isInitialized check keeps them from being registered twice.
        events.Register(type, EventManager::SimpleCallback(this, handler), false);
    };
    on(EventTypes::LevelStart, &MenuManager::LevelStart);
    on(EventTypes::LevelSuccess, &MenuManager::LevelSuccess);
    on(EventTypes::LevelFail, &MenuManager::LevelFail);
    on(EventTypes::LevelRestart, &MenuManager::LevelRestart);
    on(EventTypes::LevelFinish, &MenuManager::LevelFinish);
    on(EventTypes::LoadSceneStart, &MenuManager::LoadingStart);
    on(EventTypes::LoadSceneFinish, &MenuManager::LoadingFinish);
    // Set before the children are started, so a child that calls back into Initialize returns at
    // once.
    isInitialized = true;

    // The joystick and the placement panel sit below the menu manager and are started here.
    for (IInitializable* initializable : gameObject().GetComponentsInChildren<IInitializable>()) {
        initializable->Initialize();
    }
}

void MenuManager::Restart() {
    // Set before the event and the scene load, so whatever they run already finds the level type.
    MainManager::Instance()->loadType = LoadType::Level;
    MainManager::Instance()->EventManager().InvokeEvent(EventTypes::OnRestartClick, nullptr);
    Events::EventRunner::LoadSceneStart(false);
}

void MenuManager::LevelStart(EventArgs*) {
    youWin = false;
    gameOver = false;
}

void MenuManager::LevelSuccess(EventArgs*) {
    engine::Log::Info("Success");
    OpenResult(youWin, GameSettings().successPanelAppearTime, successPanel, true);
}

void MenuManager::LevelFail(EventArgs*) {
    engine::Log::Info("Fail");
    OpenResult(gameOver, GameSettings().failPanelAppearTime, failPanel, false);
}

void MenuManager::OpenResult(bool& flag, float delay, engine::Ref<Menu::PanelManager> panel, bool keepGamePanel) {
    // Both flags are tested, whichever one `flag` refers to: a LevelFail after a LevelSuccess
    // stops here because youWin is already true.
    if (youWin || gameOver) return;
    flag = true;
    // Goes at once, not after the delay, so the button cannot open the settings while the result
    // is pending.
    gamePanel.Checked().settingsButton.Checked().SetActive(false);
    engine::Ref<Menu::GamePanel> game = gamePanel;
    // The callback runs after this method has returned, so it holds its own copies of the refs and
    // checks them only then.
    Utility::Delayer::Delay(delay, [game, panel, keepGamePanel] {
        if (!keepGamePanel) game.Checked().Disappear();
        panel.Checked().Appear(nullptr);
    });
}

void MenuManager::LevelFinish(EventArgs*) { StartCoroutine(ReturnToGamePanel()); }

void MenuManager::LevelRestart(EventArgs*) { StartCoroutine(ReturnToGamePanel()); }

engine::Coroutine MenuManager::ReturnToGamePanel() {
    co_await engine::WaitForSecondsRealtime{kReturnSeconds};
    // Both panels are closed without asking which one was opened: the base Disappear does nothing
    // for a panel that is already off.
    failPanel.Checked().Disappear();
    successPanel.Checked().Disappear();
    gamePanel.Checked().Appear(nullptr);
}

void MenuManager::LoadingStart(EventArgs* args) { loadingPanel.Checked().Appear(args); }

void MenuManager::LoadingFinish(EventArgs*) { loadingPanel.Checked().Disappear(); }

}  // namespace Vorn::Managers
