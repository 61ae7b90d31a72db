#pragma once
// SettingsManager: the player's three switches (sound effects, music, vibration). It keeps them in the
// preference store, fades the mixer's sound or music volume when a switch flips, and announces
// vibration changes on the event bus. Haptic feedback reads `vibOn` on every request.
#include "engine/assets/data_asset.h"

namespace Vorn::Managers {

class SettingsManager : public engine::DataAsset {
    VELLOX_DATA_ASSET(SettingsManager)
public:
    // All on until Initialize reads the store.
    bool vibOn = true;
    bool soundFx = true;
    bool music = true;

    bool VibOn() const { return vibOn; }
    bool SoundFx() const { return soundFx; }
    bool Music() const { return music; }
    // Stores the switch, then fades the sound-effects (or music) volume to full or silent over 0.5 s.
    void SetSoundFx(bool value);
    void SetMusic(bool value);

    // Reads the three switches from the store (absent: on) and raises VibrationChange with `vibOn`.
    void Initialize();
    void ChangeVib(bool newVib);

    void Describe(engine::AssetFields& f) override;

    // The mixer volumes of a switch, in decibels, and how long the fade between them takes.
    static constexpr float kOnVolume = 0.0f;
    static constexpr float kOffVolume = -80.0f;
    static constexpr float kFadeSeconds = 0.5f;
};

}  // namespace Vorn::Managers
