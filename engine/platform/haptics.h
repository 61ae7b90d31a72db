#pragma once
// Haptics: short feedback the game plays on the player's hands. Each request is one of two presets;
// it rumbles the game controller that drives the game (the one the input platform keeps open), and is
// silent otherwise (headless runs, no controller). Every request is
// recorded, rumble or not, so that tests can see what the game asked for.
//
//   Haptics::Play(HapticPreset::MediumImpact);
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class HapticPreset : int32_t {
    Failure = 0,       // a heavy, drawn-out buzz: a knock, a hard contact
    MediumImpact = 1,  // one firm, short tap: a pickup, a panel appearing
};

class Haptics {
public:
    Haptics() = delete;

    // Never fails: a controller that refuses the rumble leaves the request silent.
    static void Play(HapticPreset preset);

    // The requests since the last ClearPlayed, oldest first; only the latest kRecordLimit are kept,
    // so a long session does not grow the record.
    static std::vector<HapticPreset> Played();
    static void ClearPlayed();
    static constexpr size_t kRecordLimit = 64;

    // Whether the latest request reached a controller's rumble motors.
    static bool LastRumbled();

    // The controller requests go to, by its SDL joystick instance id; -1 (any negative id) for none.
    // The input platform names the controller it opens and clears it when it closes it.
    static void SetController(int32_t joystickInstanceId);
    static int32_t controller();
};

}  // namespace engine
