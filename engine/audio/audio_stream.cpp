#include "engine/audio/audio_stream.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// How long a worker with a full ring sleeps before it looks again: a fraction of the ring, so it is
// never short of room for long, and rare enough to cost nothing.
constexpr auto kFullRingNap = std::chrono::milliseconds(10);
}  // namespace

AudioStream::AudioStream(std::string name, int channels, size_t frames, std::unique_ptr<StreamRenderer> renderer)
    : name_(std::move(name)), channels_(channels), frames_(frames), renderer_(std::move(renderer)) {
    if (channels != 1 && channels != 2)
        throw ArgumentError(fmt::format("stream '{}': {} channels; streams are mono or stereo", name_, channels));
    if (!renderer_) throw NullReferenceError(fmt::format("stream '{}': no renderer", name_));
    const auto width = static_cast<size_t>(channels);
    ring_.reset(new int16_t[kRingFrames * width]);
    block_.reset(new int16_t[kBlockFrames * width]);
    worker_ = std::thread([this] { Work(); });
}

AudioStream::~AudioStream() {
    {
        std::lock_guard lock(napMutex_);
        stop_.store(true, std::memory_order_release);
    }
    nap_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool AudioStream::ready() const { return writtenFrames() >= std::min(frames_, kReadyFrames); }

void AudioStream::Release(size_t frame, size_t gap) {
    released_.store(frame, std::memory_order_release);
    if (gap > 0) gapFrames_.fetch_add(gap, std::memory_order_relaxed);
}

void AudioStream::Work() {
    const auto width = static_cast<size_t>(channels_);
    try {
        renderer_->Prepare(stop_);
        size_t next = 0;
        while (!stop_.load(std::memory_order_acquire) && next < frames_) {
            const size_t released = released_.load(std::memory_order_acquire);
            // The voice is past frames not written in time: rendering them now would only fall further
            // behind.
            next = std::max(next, released);
            if (next >= frames_) break;
            if (next + kBlockFrames > released + kRingFrames) {
                std::unique_lock lock(napMutex_);
                nap_.wait_for(lock, kFullRingNap, [this] { return stop_.load(std::memory_order_acquire); });
                continue;
            }
            const size_t count = std::min(kBlockFrames, frames_ - next);
            renderer_->Render(next, block_.get(), count);
            // The block lands in the ring in one piece or, across its end, in two.
            const size_t slot = next & kRingMask;
            const size_t first = std::min(count, kRingFrames - slot);
            std::copy_n(block_.get(), first * width, ring_.get() + slot * width);
            std::copy_n(block_.get() + first * width, (count - first) * width, ring_.get());
            next += count;
            written_.store(next, std::memory_order_release);
        }
    } catch (const std::exception& e) {
        error_ = e.what();
        failed_.store(true, std::memory_order_release);
    }
    finished_.store(true, std::memory_order_release);
}

void AudioStream::ReportProblems() {
    if (!reportedError_ && failed()) {
        reportedError_ = true;
        Log::Error("audio: the stream '{}' stopped rendering: {}", name_, error_);
    }
    if (!reportedGap_ && gapFrames() > 0) {
        reportedGap_ = true;
        Log::Warning("audio: the stream '{}' fell behind its voice; what was not rendered in time plays as silence",
                     name_);
    }
}

}  // namespace engine
