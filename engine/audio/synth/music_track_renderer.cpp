/*
 * Renders a composed track block by block and converts it to 16-bit samples. The constructor fills
 * the sequencer, Prepare settles the gain from a remembered peak or a full pass over the track,
 * and Render then applies that gain and the end fade. Prepare has to finish before Render, or the
 * samples are scaled by the initial gain of 1. The peak memory is shared by all renderers and
 * guarded by a mutex.
 */
#include "engine/audio/synth/music_track_renderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/audio/synth/music_composer.h"

namespace engine {

namespace {
// What the peak pass renders at a time: large enough that walking the notes is cheap.
constexpr size_t kPassFrames = 8192;

// The peaks found so far, by style: the game has four tracks, so a list is enough.
class PeakMemory {
public:
    std::optional<float> Find(const MusicStyle& style) {
        std::lock_guard lock(mutex_);
        for (const auto& [known, peak] : peaks_) {
            // Compares every field, so a style that differs only in its seed has its own peak.
            if (known == style) return peak;
        }
        return std::nullopt;
    }
    void Remember(const MusicStyle& style, float peak) {
        std::lock_guard lock(mutex_);
        // The lock is not held while a peak is being rendered, so two renderers of one style may
        // both arrive here; the first entry stays.
        for (const auto& entry : peaks_) {
            if (entry.first == style) return;
        }
        peaks_.emplace_back(style, peak);
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<MusicStyle, float>> peaks_;
};

// Never destroyed: a worker may still be preparing while the program exits.
PeakMemory& Peaks() {
    static PeakMemory* const memory = new PeakMemory();
    return *memory;
}
}  // namespace

MusicTrackRenderer::MusicTrackRenderer(const MusicStyle& style) : style_(style), sequencer_(kSampleRate) {
    style_.Validate();
    // The composer works on the members, and its notes must be in the sequencer before the stream
    // is built on it.
    MusicComposer composer(style_, sequencer_);
    frames_ = static_cast<size_t>(composer.Compose() * kSampleRate);
    stream_ = std::make_unique<SequencerStream>(sequencer_, frames_);
}

float MusicTrackRenderer::FrameGain(float gain, size_t frame, size_t frames) {
    const auto fade = static_cast<size_t>(kEndFadeSeconds * kSampleRate);
    float g = gain;
    // The fade spans 2400 frames: 1200 frames before the end the factor is half the gain, at the
    // last frame 1/2400 of it. The subtraction is unsigned, so frame must not exceed frames.
    if (frame + fade > frames) g *= static_cast<float>(frames - frame) / static_cast<float>(fade);
    return g;
}

void MusicTrackRenderer::Prepare(const std::atomic<bool>& stop) {
    if (const std::optional<float> known = Peaks().Find(style_)) {
        gain_ = GainForPeak(*known);
        return;
    }
    block_.resize(2 * kPassFrames);
    float peak = 0.0f;
    for (size_t first = 0; first < frames_; first += kPassFrames) {
        // Leaves before Remember, so the peak of a partial pass is never stored.
        if (stop.load(std::memory_order_relaxed)) return;
        const size_t count = std::min(kPassFrames, frames_ - first);
        stream_->Render(first, block_.data(), count);
        for (size_t i = 0; i < 2 * count; ++i) peak = std::max(peak, std::abs(block_[i]));
    }
    // The pass has run to the end of the track; playback begins again at frame 0.
    stream_->Rewind();
    Peaks().Remember(style_, peak);
    gain_ = GainForPeak(peak);
}

void MusicTrackRenderer::Render(size_t first, int16_t* interleaved, size_t frames) {
    // Still empty when Prepare found a remembered peak; it only ever grows.
    if (block_.size() < 2 * frames) block_.resize(2 * frames);
    stream_->Render(first, block_.data(), frames);
    for (size_t i = 0; i < frames; ++i) {
        const float g = FrameGain(gain_, first + i, frames_);
        interleaved[2 * i] = AudioClip::ToPcm16(block_[2 * i] * g);
        interleaved[2 * i + 1] = AudioClip::ToPcm16(block_[2 * i + 1] * g);
    }
}

AudioClipRef StreamMusicTrack(const MusicStyle& style) {
    auto renderer = std::make_unique<MusicTrackRenderer>(style);
    // Read before the renderer is moved into the stream.
    const size_t frames = renderer->frames();
    std::string name = MusicTrackName(style);
    auto stream = std::make_shared<AudioStream>(name, 2, frames, std::move(renderer));
    return AudioClip::CreateStreamed(std::move(name), MusicTrackRenderer::kSampleRate, std::move(stream));
}

std::string MusicTrackName(const MusicStyle& style) { return style.name.empty() ? "Music" : style.name; }

}  // namespace engine
