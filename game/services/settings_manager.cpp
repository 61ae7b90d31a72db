/*
 * Moves the three switches between the preference store and the fields, and passes changes on:
 * sound and music reach the registry's audio manager as a volume fade, vibration goes out as an
 * event. Initialize announces vibration alone and leaves the volumes untouched.
 */
#include "game/services/settings_manager.h"

#include "engine/assets/asset_fields.h"
#include "engine/core/errors.h"
#include "game/audio/audio_manager.h"
#include "game/core/main_manager.h"
#include "game/events/event_runner.h"
#include "game/services/pref_keys.h"

namespace Vorn::Managers {

namespace {

AudioManager& RegistryAudio() {
    AudioManager* audio = MainManager::Instance()->AudioManager();
    if (!audio) throw engine::NullReferenceError("the registry has no audio manager");
    return *audio;
}

float VolumeOf(bool on) { return on ? SettingsManager::kOnVolume : SettingsManager::kOffVolume; }

}  // namespace

void SettingsManager::Initialize() {
    vibOn = Vellox::PrefKeys::ReadSwitch(Vellox::PrefKeys::kVibrationState);
    soundFx = Vellox::PrefKeys::ReadSwitch(Vellox::PrefKeys::kSoundFxState);
    music = Vellox::PrefKeys::ReadSwitch(Vellox::PrefKeys::kMusicState);
    Events::EventRunner::ChangeVibMode(vibOn);
}

void SettingsManager::SetSoundFx(bool value) {
    // The store and the field are written before the audio manager is looked up, so the choice is
    // kept even when that lookup throws.
    Vellox::PrefKeys::WriteSwitch(Vellox::PrefKeys::kSoundFxState, value);
    soundFx = value;
    RegistryAudio().SetSoundVolume(VolumeOf(value), kFadeSeconds);
}

void SettingsManager::SetMusic(bool value) {
    Vellox::PrefKeys::WriteSwitch(Vellox::PrefKeys::kMusicState, value);
    music = value;
    RegistryAudio().SetMusicVolume(VolumeOf(value), kFadeSeconds);
}

void SettingsManager::ChangeVib(bool newVib) {
    vibOn = newVib;
    Vellox::PrefKeys::WriteSwitch(Vellox::PrefKeys::kVibrationState, newVib);
    // Raised even if the value did not change; the field is already set, so a listener that reads
    // it sees the new state.
    Events::EventRunner::ChangeVibMode(vibOn);
}

void SettingsManager::Describe(engine::AssetFields& f) {
    f.Field("vibOn", vibOn);
    f.Field("soundFx", soundFx);
    f.Field("music", music);
}

}  // namespace Vorn::Managers
