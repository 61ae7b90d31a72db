#include "engine/audio/synth/music_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/synth/music_composer.h"
#include "engine/audio/synth/music_track_renderer.h"
#include "engine/audio/synth/sequencer.h"

namespace engine {

namespace {
constexpr int kSampleRate = MusicTrackRenderer::kSampleRate;
// Small enough that the float block stays in cache, large enough that walking the notes is cheap.
constexpr size_t kBlockFrames = 8192;
}  // namespace

AudioClipRef GenerateMusicTrack(const MusicStyle& style) {
    style.Validate();
    Sequencer sequencer(kSampleRate);
    MusicComposer composer(style, sequencer);
    const double seconds = composer.Compose();
    const auto frames = static_cast<size_t>(seconds * kSampleRate);

    // The track is never held whole as float: a first pass finds the peak, the second scales it and
    // keeps it as 16-bit samples.
    float peak = 0.0f;
    float gain = 1.0f;
    std::vector<int16_t> pcm(2 * frames);
    sequencer.RenderBlocks(frames, kBlockFrames, 2, [&](int pass, size_t first, const float* block, size_t count) {
        if (pass == 0) {
            for (size_t i = 0; i < 2 * count; ++i) peak = std::max(peak, std::abs(block[i]));
            if (first + count == frames) gain = MusicTrackRenderer::GainForPeak(peak);
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            const size_t f = first + i;
            const float g = MusicTrackRenderer::FrameGain(gain, f, frames);
            pcm[2 * f] = AudioClip::ToPcm16(block[2 * i] * g);
            pcm[2 * f + 1] = AudioClip::ToPcm16(block[2 * i + 1] * g);
        }
    });
    return AudioClip::CreatePcm16(MusicTrackName(style), kSampleRate, 2, std::move(pcm));
}

AudioClipRef SilentMusicTrack(const MusicStyle& style) {
    style.Validate();
    Sequencer sequencer(kSampleRate);
    MusicComposer composer(style, sequencer);
    const auto frames = static_cast<size_t>(composer.Compose() * kSampleRate);
    return AudioClip::CreateSilent(MusicTrackName(style), kSampleRate, 2, frames);
}

}  // namespace engine
