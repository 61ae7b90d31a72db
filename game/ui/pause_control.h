#pragma once
// PauseControl: the pause from a keyboard, a pad or the system. Escape or the pad's Start opens the
// settings panel as the pause wherever a finger could press the settings button, and closes it again.
// When the game loses the player's attention (its window loses the focus or is minimised) while a race
// runs, the panel opens the same way. Regaining the attention leaves it open: the player resumes.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/core/initializable.h"

class SettingsPanel;

namespace Vorn::Managers::Events {
class EventArgs;
}

class PauseControl : public engine::Behaviour, public IInitializable {
public:
    engine::Ref<SettingsPanel> settingsPanel;
    // The button a finger opens the panel with: the keys open it only where it could be pressed.
    engine::Ref<engine::GameObject> settingsButton;

    // Follows the race and the pause on the bus for the whole run (no auto-unregister): call it once.
    void Initialize() override;

    // The settings panel is open as the pause (between its OnPause and OnResume).
    bool paused() const { return paused_; }
    // From LevelStart until the race's result, a restart or the next level load.
    bool raceRunning() const { return raceRunning_; }

    // Closes the open pause, or opens it where the settings button could be pressed.
    void TogglePause();
    // Listener of the application's focus.
    void OnFocusChanged(bool focused);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool SettingsButtonPressable() const;

    bool paused_ = false;
    bool raceRunning_ = false;
    uint64_t focusConnection_ = 0;
};
