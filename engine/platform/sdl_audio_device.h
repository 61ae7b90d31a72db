#pragma once
// SdlAudioDevice: an SDL2 output device pulling interleaved float stereo from a callback on SDL's
// audio thread. Machines without a sound card get SDL's "dummy" driver, which paces the callback in
// real time and plays nothing, so the game behaves the same and goes on silent.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class SdlAudioDevice {
public:
    // Called on the audio thread; must not block or allocate.
    using Fill = std::function<void(float* interleavedStereo, size_t frames)>;

    // Opens the default device at `sampleRate` (SDL converts when the hardware differs), falling back
    // to the dummy driver. nullptr, with a warning logged, when neither opens.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate, Fill fill);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const std::string& driver() const { return driver_; }
    bool isDummy() const { return driver_ == "dummy"; }

private:
    SdlAudioDevice(uint32_t device, std::string driver, std::unique_ptr<Fill> fill);
    static void Callback(void* user, uint8_t* stream, int bytes);

    uint32_t device_;  // SDL_AudioDeviceID
    std::string driver_;
    std::unique_ptr<Fill> fill_;
};

}  // namespace engine
