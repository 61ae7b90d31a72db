/*
 * Joins the mixer and the voice pool to whatever moves time. The frame hook runs AdvanceFrame, an
 * open device calls the mixer from its callback, and Render calls it on the caller's thread.
 * Render refuses to run while device_ is set, and mode_ decides whether the frame hook advances
 * the voices.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/voice_table.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/sdl_audio_device.h"

namespace engine {

AudioSystem::AudioSystem()
    : mixer_(std::make_unique<AudioMixer>(kSampleRate)), voices_(std::make_unique<VoiceTable>()) {
    // The system may be made before the frame loop first runs; it then joins the loop of whichever
    // application made it.
    if (Application* app = Application::Current())
        hook_ = app->AddHook(
            FramePhase::Input, [this] { AdvanceFrame(); }, "AudioSystem");
}

AudioSystem::~AudioSystem() {
    // The device's thread must stop mixing before the voices and the mixer go.
    device_.reset();
    // The application is looked up again because it may no longer be current; a hook_ of 0 means
    // none was added.
    if (Application* app = Application::Current(); app && hook_ != 0) app->RemoveHook(hook_);
}

AudioSystem& AudioSystem::Current() { return Application::Checked().System<AudioSystem>(); }

void AudioSystem::SetOutputMode(AudioOutputMode mode) {
    if (mode == AudioOutputMode::Device)
        throw ArgumentError("the device output mode is entered by OpenDevice, not set");
    // CloseDevice puts mode_ back to Virtual when it closes a device, so the requested mode must
    // be stored after it.
    CloseDevice();
    mode_ = mode;
}

bool AudioSystem::OpenDevice() {
    if (device_) return true;
    device_ = SdlAudioDevice::Open(
        kSampleRate, [this](float* out, size_t frames) { mixer_->Process(*voices_, out, frames); });
    if (!device_) return false;
    Log::Info("audio: playing through the '{}' driver", device_->driver());
    mode_ = AudioOutputMode::Device;
    return true;
}

void AudioSystem::CloseDevice() {
    // Returning here leaves mode_ alone, so closing with no device open keeps Offline.
    if (!device_) return;
    device_.reset();
    mode_ = AudioOutputMode::Virtual;
}

std::string AudioSystem::deviceDriver() const { return device_ ? device_->driver() : std::string(); }

void AudioSystem::Render(float* interleavedStereo, size_t frames) {
    if (device_)
        throw InvalidOperationError("AudioSystem.Render: the audio device is mixing; close it first");
    // Tested before the buffer, so a null buffer is accepted for zero frames.
    if (frames == 0) return;
    if (!interleavedStereo) throw NullReferenceError("AudioSystem.Render: no output buffer");
    mixer_->Process(*voices_, interleavedStereo, frames);
}

size_t AudioSystem::playingVoiceCount() const { return voices_->soundingCount(); }

void AudioSystem::AdvanceFrame() {
    if (mode_ == AudioOutputMode::Virtual) voices_->Advance(Time::unscaledDeltaTime());
    // Runs in every mode, unlike Advance, which would move voices twice if a device were also
    // mixing them.
    voices_->Collect();
}

}  // namespace engine
