/*
 * Picks one hint page from the configured control scheme, then lets level events hide and show the
 * whole panel. Initialize registers the handlers, switches the page on and makes the panel appear;
 * after that the handlers toggle only the panel's own object, so the chosen page stays as it was
 * set.
 */
#include "game/ui/tutorial_panel.h"

#include "engine/core/errors.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"

using Vorn::Managers::Events::EventManager;

ControllerType TutorialPanel::controllerType() const {
    ::EditorGameSettings* settings = Vorn::Managers::MainManager::Instance()->EditorGameSettings();
    if (!settings) throw engine::NullReferenceError("the registry has no game settings");
    return settings->controllerType;
}

void TutorialPanel::Initialize() {
    PanelManager::Initialize();
    EventManager& events = Vorn::Managers::MainManager::Instance()->EventManager();
    events.Register(EventTypes::LevelStart, EventManager::SimpleCallback(this, &TutorialPanel::LevelStart), false);
    events.Register(EventTypes::LevelFinish, EventManager::SimpleCallback(this, &TutorialPanel::ShowAgain), false);
    events.Register(EventTypes::LevelRestart, EventManager::SimpleCallback(this, &TutorialPanel::ShowAgain), false);
    const ControllerType scheme = controllerType();
    // Pages are numbered one below the schemes: value 1 picks page 0, and value 3 needs at least
    // three pages.
    tutorialId = static_cast<int32_t>(scheme) - 1;
    // With None no page is switched on, yet the panel itself still appears.
    if (scheme != ControllerType::None) {
        if (tutorialId >= static_cast<int32_t>(tutorialPanels.size())) {
            throw engine::IndexError("the tutorial panel has no page for the configured control scheme");
        }
        tutorialPanels[static_cast<size_t>(tutorialId)].Checked().SetActive(true);
    }
    Appear(nullptr);
}

void TutorialPanel::LevelStart(Vorn::Managers::Events::EventArgs*) { gameObject().SetActive(false); }

void TutorialPanel::ShowAgain(Vorn::Managers::Events::EventArgs*) { gameObject().SetActive(true); }
