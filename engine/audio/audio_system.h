#pragma once
// AudioSystem: the application's audio. It owns the mixer and the voice pool, and decides how time
// moves the voices:
//
// - Virtual (the default, and the only mode headless runs use): once per frame the voices advance by
//   the frame's unscaled time without computing a sample, so clips end, loops wrap and isPlaying
//   answers as they would with a sound card, at a cost that does not depend on the clips' lengths.
// - Device: a sound card (or SDL's silent dummy driver) pulls mixed samples on its own thread; the
//   frame loop no longer moves the voices.
// - Offline: nothing moves the voices but Render, which mixes exact samples for tests and tools.
//
// Get it with `Application::Checked().System<AudioSystem>()`, or the mixer with AudioSystem::Mixer().
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/application.h"

namespace engine {

class VoiceTable;
class SdlAudioDevice;

enum class AudioOutputMode { Virtual, Device, Offline };

class AudioSystem final : public ApplicationSystem {
public:
    static constexpr int kSampleRate = 48000;

    // Made by the application on first use; joins the running application's frame loop.
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The running application's audio system (InvalidOperationError when no application runs).
    static AudioSystem& Current();
    static AudioMixer& Mixer() { return Current().mixer(); }

    AudioMixer& mixer() { return *mixer_; }
    AudioOutputMode outputMode() const { return mode_; }
    // Virtual or Offline; closes an open device first. ArgumentError for Device (use OpenDevice).
    void SetOutputMode(AudioOutputMode mode);

    // Opens the default audio device, or SDL's dummy driver when the machine has no sound card, and
    // mixes on its callback thread from then on. When neither opens it logs a warning, stays in the
    // mode it was in and returns false: the game goes on silent.
    bool OpenDevice();
    void CloseDevice();
    // The SDL driver of the open device ("pulseaudio", "alsa", "dummy"), or "" when none is open.
    std::string deviceDriver() const;

    // Mixes the next `frames` frames of interleaved stereo at kSampleRate into the buffer, advancing
    // every voice by exactly that much. For the offline mode (it also works in the virtual one, where
    // the frames then advance the voices as well). InvalidOperationError while a device is open.
    void Render(float* interleavedStereo, size_t frames);

    // Voices sounding now (clips, one-shots and generators), as the main thread sees them.
    size_t playingVoiceCount() const;

    // Engine internals: the voice pool the sources and synthesisers play through.
    VoiceTable& voices() { return *voices_; }

private:
    void AdvanceFrame();

    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<VoiceTable> voices_;
    std::unique_ptr<SdlAudioDevice> device_;
    AudioOutputMode mode_ = AudioOutputMode::Virtual;
    Application::HookId hook_ = 0;
};

}  // namespace engine
