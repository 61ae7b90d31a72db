/*
 * Turns key presses and a lost focus into calls on the settings panel. TogglePause does not change
 * paused_ itself: the flag follows the OnPause and OnResume events. raceRunning_ follows the level
 * events in the same way and decides whether a lost focus opens the panel. Until Initialize has
 * registered these handlers, both flags stay false.
 */
#include "game/ui/pause_control.h"

#include "engine/core/application.h"
#include "engine/core/lifecycle.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/ui/settings_panel.h"

void PauseControl::Initialize() {
    using Vorn::Managers::Events::EventArgs;
    using Vorn::Managers::Events::EventManager;
    EventManager& events = Vorn::Managers::MainManager::Instance()->EventManager();
    auto on = [this, &events](EventTypes type, auto&& reaction) {
        events.Register(type, EventManager::SimpleCallback::Function(reaction, this), false);
    };
    on(EventTypes::OnPause, [this](EventArgs*) { paused_ = true; });
    on(EventTypes::OnResume, [this](EventArgs*) { paused_ = false; });
    on(EventTypes::LevelStart, [this](EventArgs*) { raceRunning_ = true; });
    // A race can also end without a result, through a restart or a new level. A second end event
    // just sets false again.
    for (EventTypes end : {EventTypes::LevelSuccess, EventTypes::LevelFail, EventTypes::OnRestartClick,
                           EventTypes::LevelLoaded}) {
        on(end, [this](EventArgs*) { raceRunning_ = false; });
    }
}

void PauseControl::OnEnable() {
    if (!engine::Application::Current()) return;
    focusConnection_ = engine::Application::focusChanged().Connect([this](bool focused) {
        engine::Lifecycle::Invoke(*this, "OnFocusChanged", [this, focused] { OnFocusChanged(focused); });
    });
}

void PauseControl::OnDisable() {
    // An id of 0 means not connected. The application is checked again because it may be gone by
    // now, and the id is cleared either way, so a repeated call does not disconnect twice.
    if (focusConnection_ != 0 && engine::Application::Current())
        engine::Application::focusChanged().Disconnect(focusConnection_);
    focusConnection_ = 0;
}

// Update runs at time scale 0 as well, so the same key closes the pause it opened.
void PauseControl::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
        engine::Input::gamepad().GetButtonDown(engine::GamepadButton::Start))
        TogglePause();
}

void PauseControl::TogglePause() {
    if (paused_) {
        settingsPanel.Checked().Exit();
    } else if (SettingsButtonPressable()) {
        settingsPanel.Checked().Open();
    }
}

void PauseControl::OnFocusChanged(bool focused) {
    // Unlike the keys, a lost focus does not test the settings button. The paused_ check keeps an
    // open panel from being opened again.
    if (!focused && raceRunning_ && !paused_) settingsPanel.Checked().Open();
}

// A key has no place on the screen: it presses the settings button where it is, so a panel that covers
// it (loading, results) or a hidden button keeps the pause closed, as it would for a finger.
bool PauseControl::SettingsButtonPressable() const {
    const engine::GameObject* button = settingsButton.Get();
    engine::EventSystem* events = engine::EventSystem::current();
    if (!button || !button->activeInHierarchy() || !events) return false;
    const engine::RectTransform* rect = engine::RectTransform::Find(*button);
    if (!rect) return false;
    const engine::ScreenRect r = rect->GetScreenRect();
    engine::RaycastResult hit;
    // Only the centre of the button is tested: with x 900 and width 100 the ray goes through 950.
    // The hit must belong to the button, so a panel that catches the ray there gives false.
    if (!events->Raycast(engine::Vec2(r.x + r.width / 2, r.y + r.height / 2), hit)) return false;
    const engine::GameObject* target = hit.gameObject.Get();
    return target && target->IsChildOf(*button);
}
