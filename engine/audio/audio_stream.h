#pragma once
// AudioStream: 16-bit samples rendered on a worker thread a little ahead of the voice that plays them,
// into a ring of a few seconds, so that a long sound (a music track) is never held whole. A streamed
// clip (AudioClip::CreateStreamed) carries one; the mixing side reads it like a clip's samples.
//
// The ring is indexed by the frame of the sound. The worker publishes how far it has written; the
// mixing side publishes the frame it reads from, and frames before it may be written over. Neither
// side waits for the other or allocates once running:
// - a frame the worker has not written yet when the voice reaches it plays as silence (a gap), and the
//   worker skips ahead to the playhead instead of rendering what nobody will hear; the voice keeps its
//   time, so the sound ends exactly when it would have with every frame there;
// - a full ring makes the worker sleep a little and look again.
// A stream is read once, front to back, by one voice: the first voice that plays it; any other voice of
// its clip plays silence, and a streamed clip does not loop.
//
// Gaps and a failure of the renderer are reported on the main thread (ReportProblems), once each.
// Dropping the stream stops its worker and joins it, waiting at most for the block in progress (a
// napping worker is woken); a renderer that works a long time before its first frame must look at the
// stop flag it is given.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// What a stream's worker runs. Called on the worker thread only.
class StreamRenderer {
public:
    virtual ~StreamRenderer() = default;
    // Before the first frame: whatever must be known first (a pass over the whole sound for its peak).
    // Returns early once `stop` is set. Errors thrown here or by Render end the stream (see failed()).
    virtual void Prepare(const std::atomic<bool>& stop) { (void)stop; }
    // Writes the interleaved frames [first, first + frames). Calls go forward: each `first` is at or
    // after the end of the previous call, further on when the worker skipped a gap.
    virtual void Render(size_t first, int16_t* interleaved, size_t frames) = 0;
};

class AudioStream {
public:
    // 2.7 s at 48 kHz: 512 KiB of 16-bit stereo.
    static constexpr size_t kRingFrames = size_t{1} << 17;
    // What the worker renders at a time (43 ms at 48 kHz).
    static constexpr size_t kBlockFrames = 2048;
    // Frames written before the stream counts as ready to start (a third of a second at 48 kHz).
    static constexpr size_t kReadyFrames = 8 * kBlockFrames;

    // Starts the worker. ArgumentError for channels other than 1 or 2, NullReferenceError without a
    // renderer.
    AudioStream(std::string name, int channels, size_t frames, std::unique_ptr<StreamRenderer> renderer);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    size_t frames() const { return frames_; }
    // Bytes the ring and the worker's block take.
    size_t bufferBytes() const { return (kRingFrames + kBlockFrames) * static_cast<size_t>(channels_) * sizeof(int16_t); }

    // Any thread.
    // The first frames are written (or the whole of a shorter sound): a voice may start.
    bool ready() const;
    // The renderer threw; whatever it had not written plays as silence.
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    // The worker has written every frame, or stopped for good (failed, or asked to stop).
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    size_t writtenFrames() const { return written_.load(std::memory_order_acquire); }
    // Frames the reader reached before the worker had written them.
    size_t gapFrames() const { return gapFrames_.load(std::memory_order_relaxed); }

    // Main side: logs a gap, and the renderer's error, the first time each is seen.
    void ReportProblems();

    // Mixing side.
    // True for the first caller only: the voice that reads the stream.
    bool Claim() { return !claimed_.exchange(true, std::memory_order_relaxed); }
    // Frames before `frame` will never be read again; `gap` frames were reached before they were written.
    void Release(size_t frame, size_t gap);
    const int16_t* ring() const { return ring_.get(); }
    static constexpr size_t kRingMask = kRingFrames - 1;

private:
    void Work();

    std::string name_;
    int channels_;
    size_t frames_;
    std::unique_ptr<StreamRenderer> renderer_;
    // Left unset: nothing reads a frame before the worker has written it, and the pages are touched
    // on the worker rather than by whoever makes the stream.
    std::unique_ptr<int16_t[]> ring_;
    std::unique_ptr<int16_t[]> block_;  // worker side
    std::atomic<size_t> written_{0};
    std::atomic<size_t> released_{0};
    std::atomic<size_t> gapFrames_{0};
    std::atomic<bool> claimed_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> finished_{false};
    std::string error_;  // written by the worker before failed_ is set
    // The worker naps on it while the ring is full; only the destructor wakes it, the mixing side
    // never touches it.
    std::mutex napMutex_;
    std::condition_variable nap_;
    bool reportedGap_ = false;
    bool reportedError_ = false;
    std::thread worker_;
};

}  // namespace engine
