#pragma once
// SettingsPanel: the pause menu. Opening it eases the game's time scale to 0 and announces a pause; it
// holds the sound-effects, music and vibration switches, a restart and a close button.
#include "engine/core/ref.h"
#include "game/ui/panel_animator.h"
#include "game/ui/panel_manager.h"
#include "game/ui/vorn_toggle.h"

class SettingsPanel : public Vorn::Managers::Menu::PanelManager {
public:
    static constexpr float kTimeScaleSeconds = 0.3f;

    engine::Ref<PanelAnimator> animator;
    engine::Ref<VornToggle> soundToggle;
    engine::Ref<VornToggle> musicToggle;
    engine::Ref<VornToggle> vibToggle;

    // Needs the settings already read from the store: the switches show them without calling back.
    void Initialize() override;

    void Open();
    void Exit();
    void Restart();
    // What these should open is not settled.
    void Privacy() {}
    void Rating() {}

    void OnSoundChange(bool value);
    void OnMusicChange(bool value);
    // The settings manager announces the change itself; the panel announces it once more.
    void OnVibrationChange(bool value);
};
