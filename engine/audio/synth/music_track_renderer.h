#pragma once
// MusicTrackRenderer: a generated music track rendered as it plays, for an AudioStream's worker. The
// samples are GenerateMusicTrack's: the same notes, scaled so that the track's loudest sample is kPeak,
// faded to zero over its last kEndFadeSeconds, in 16-bit steps. The scale needs the peak of the whole
// track before the first sample, so Prepare renders the track once and keeps nothing but the peak;
// peaks are remembered per style for the run, so a track that comes back starts at once.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/synth/music_style.h"
#include "engine/audio/synth/sequencer.h"
#include "engine/audio/synth/sequencer_stream.h"

namespace engine {

class MusicTrackRenderer final : public StreamRenderer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr float kPeak = 0.8f;
    static constexpr double kEndFadeSeconds = 0.05;

    // Composes the track (a fraction of a millisecond). ArgumentError for a style that does not validate.
    explicit MusicTrackRenderer(const MusicStyle& style);

    size_t frames() const { return frames_; }
    // The scale of the samples once prepared.
    float gain() const { return gain_; }
    // Note samples held now and at most so far, in bytes.
    size_t heldBytes() const { return stream_->heldFrames() * sizeof(float); }
    size_t peakHeldBytes() const { return stream_->peakHeldFrames() * sizeof(float); }

    void Prepare(const std::atomic<bool>& stop) override;
    void Render(size_t first, int16_t* interleaved, size_t frames) override;

    // The factor a sample at `frame` of a track `frames` long is multiplied by: the gain, and the fade at
    // the very end, so that the next track starts from silence.
    static float FrameGain(float gain, size_t frame, size_t frames);
    // The gain of a track whose loudest sample is `peak`.
    static float GainForPeak(float peak) { return peak > 0.0f ? kPeak / peak : 1.0f; }

private:
    MusicStyle style_;
    Sequencer sequencer_;
    size_t frames_ = 0;
    std::unique_ptr<SequencerStream> stream_;
    std::vector<float> block_;
    float gain_ = 1.0f;
};

// A streamed clip of the track: its worker starts now and the clip is ready to play a moment later
// (AudioStream::ready). Stereo, 48 kHz, named after the style; the same errors as the renderer.
AudioClipRef StreamMusicTrack(const MusicStyle& style);

// The name every clip of a style's track carries: the style's, or "Music" for a style without one.
std::string MusicTrackName(const MusicStyle& style);

}  // namespace engine
