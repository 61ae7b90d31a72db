/*
 * Pauses play behind a settings menu and passes switch changes on to the settings manager.
 * Initialize gives each switch its stored value and a callback; a later flip travels from the
 * switch through that callback to the manager. Open and Exit are mirror images: visibility,
 * animation, time scale, then event.
 */
#include "game/ui/settings_panel.h"

#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/events/event_runner.h"
#include "game/services/settings_manager.h"
#include "game/utility/time_manager.h"

namespace {
// Looks the manager up on each call instead of keeping a pointer, and throws when the registry has
// none.
Vorn::Managers::SettingsManager& Settings() {
    auto* settings = Vorn::Managers::MainManager::Instance()->SettingsManager();
    if (!settings) throw engine::NullReferenceError("the registry has no settings manager");
    return *settings;
}
void Raise(EventTypes type, Vorn::Managers::Events::EventArgs* args = nullptr) {
    Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(type, args);
}
}  // namespace

void SettingsPanel::Initialize() {
    PanelManager::Initialize();
    Vorn::Managers::SettingsManager& settings = Settings();
    // The callbacks capture this panel, so it must live as long as the switches can call them.
    soundToggle.Checked().Setup(settings.soundFx, [this](bool value) { OnSoundChange(value); });
    musicToggle.Checked().Setup(settings.music, [this](bool value) { OnMusicChange(value); });
    vibToggle.Checked().Setup(settings.vibOn, [this](bool value) { OnVibrationChange(value); });
}

void SettingsPanel::Open() {
    Appear(nullptr);
    animator.Checked().Play("Open", 0, 0.0f);
    TimeManager::SetTime(0.0f, kTimeScaleSeconds, engine::Ease::OutCirc);
    Raise(EventTypes::OnPause);
}

void SettingsPanel::Exit() {
    Disappear();
    animator.Checked().Play("Close", 0, 0.0f);
    TimeManager::SetTime(1.0f, kTimeScaleSeconds, engine::Ease::OutCirc);
    Raise(EventTypes::OnResume);
}

void SettingsPanel::Restart() {
    Raise(EventTypes::OnRestartClick);
    // Listeners hear OnRestartClick before the load is asked for, and OnResume after it, from
    // Exit.
    Vorn::Managers::Events::EventRunner::LoadSceneStart(false);
    Exit();
}

void SettingsPanel::OnSoundChange(bool value) { Settings().SetSoundFx(value); }

void SettingsPanel::OnMusicChange(bool value) { Settings().SetMusic(value); }

void SettingsPanel::OnVibrationChange(bool value) {
    Settings().ChangeVib(value);
    // The arguments live on this stack frame: a listener must not keep the pointer.
    Vorn::Managers::Events::BoolArgs args(value);
    Raise(EventTypes::VibrationChange, &args);
}
