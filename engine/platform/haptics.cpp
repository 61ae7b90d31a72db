#include "engine/platform/haptics.h"

#include <SDL.h>

#include <array>

namespace engine {

namespace {

struct Rumble {
    Uint16 lowFrequency;
    Uint16 highFrequency;
    Uint32 milliseconds;
};

// The heavy motor carries the failure buzz; the impact is a short push of both motors.
constexpr Rumble RumbleOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Failure: return {0xE000, 0x5000, 240};
        case HapticPreset::MediumImpact: return {0x7000, 0x9000, 45};
    }
    return {0, 0, 0};
}

// The pad is remembered by its instance id, never by pointer: SDL may have closed it (unplugged, or the
// subsystem shut down and started again) since the input platform named it.
SDL_JoystickID padId = -1;

// Only a platform that started the game-controller subsystem has pads to rumble; SDL_WasInit is safe
// to ask before SDL was ever initialised. The pad is the one the input platform keeps open: haptics
// open none of their own.
bool PlayOnController(HapticPreset preset) {
    if (padId < 0 || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(padId);
    if (!pad || !SDL_GameControllerGetAttached(pad)) return false;
    const Rumble rumble = RumbleOf(preset);
    return SDL_GameControllerRumble(pad, rumble.lowFrequency, rumble.highFrequency, rumble.milliseconds) == 0;
}

// A ring of the latest requests: recording allocates nothing.
std::array<HapticPreset, Haptics::kRecordLimit> recorded;
size_t recordedStart = 0;
size_t recordedCount = 0;
bool lastRumbled = false;

}  // namespace

void Haptics::Play(HapticPreset preset) {
    if (recordedCount < kRecordLimit) {
        recorded[(recordedStart + recordedCount++) % kRecordLimit] = preset;
    } else {
        recorded[recordedStart] = preset;
        recordedStart = (recordedStart + 1) % kRecordLimit;
    }
    lastRumbled = PlayOnController(preset);
}

std::vector<HapticPreset> Haptics::Played() {
    std::vector<HapticPreset> out;
    out.reserve(recordedCount);
    for (size_t i = 0; i < recordedCount; ++i) out.push_back(recorded[(recordedStart + i) % kRecordLimit]);
    return out;
}

void Haptics::ClearPlayed() {
    recordedStart = 0;
    recordedCount = 0;
}

bool Haptics::LastRumbled() { return lastRumbled; }

void Haptics::SetController(int32_t joystickInstanceId) {
    padId = joystickInstanceId < 0 ? -1 : joystickInstanceId;
}

int32_t Haptics::controller() { return padId; }

}  // namespace engine
