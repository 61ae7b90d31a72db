#pragma once
// A voice whose samples are computed as it plays instead of read from a clip (the engine sound).
// Generate is called on the mixing side only; whatever the main thread tells a generator must cross
// through atomics. The voice pool keeps the generator alive until the mixing side has let go of it.
#include <cstddef>

namespace engine {

class AudioGenerator {
public:
    virtual ~AudioGenerator() = default;
    // Writes `frames` mono samples at `sampleRate`.
    virtual void Generate(float* mono, size_t frames, int sampleRate) = 0;
};

}  // namespace engine
