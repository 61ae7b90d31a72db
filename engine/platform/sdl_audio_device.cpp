#include "engine/platform/sdl_audio_device.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
SDL_AudioDeviceID OpenWith(int sampleRate, void* user, SDL_AudioCallback callback) {
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 10 ms at 48 kHz
    want.callback = callback;
    want.userdata = user;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer keeps one format.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

// Starts SDL's audio with the given driver (nullptr = SDL's own choice); false when it will not start.
bool StartAudio(const char* driver) {
    if (!driver) return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Overriding, because a driver named in the environment would otherwise win over the hint.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return ok;
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, Fill fill) {
    auto kept = std::make_unique<Fill>(std::move(fill));
    SDL_AudioDeviceID device = 0;
    if (StartAudio(nullptr)) {
        device = OpenWith(sampleRate, kept.get(), &SdlAudioDevice::Callback);
        if (device == 0) {
            Log::Info("audio: no device on the '{}' driver ({}); trying the silent dummy driver",
                      SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    } else {
        Log::Info("audio: no audio driver starts ({}); trying the silent dummy driver", SDL_GetError());
    }
    if (device == 0) {
        if (!StartAudio("dummy")) {
            Log::Warning("audio: not even the dummy driver starts ({}); the game goes on silent",
                         SDL_GetError());
            return nullptr;
        }
        device = OpenWith(sampleRate, kept.get(), &SdlAudioDevice::Callback);
        if (device == 0) {
            Log::Warning("audio: no device opens ({}); the game goes on silent", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    auto opened =
        std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(device, driver ? driver : "", std::move(kept)));
    SDL_PauseAudioDevice(device, 0);
    return opened;
}

SdlAudioDevice::SdlAudioDevice(uint32_t device, std::string driver, std::unique_ptr<Fill> fill)
    : device_(device), driver_(std::move(driver)), fill_(std::move(fill)) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a callback in progress, so nothing mixes once this returns.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int bytes) {
    auto* fill = static_cast<Fill*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const auto frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
    (*fill)(out, frames);
}

}  // namespace engine
