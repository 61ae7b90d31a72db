#pragma once
// A voice of the audio system's pool as its owner names it: the slot and the generation of the slot
// when the voice began, so that a handle never reaches a later voice in the same slot.
#include <cstdint>

namespace engine {

struct VoiceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = none

    bool IsNone() const { return generation == 0; }
    friend bool operator==(VoiceHandle a, VoiceHandle b) = default;
};

}  // namespace engine
