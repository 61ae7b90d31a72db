#pragma once
// The game's short effects, generated at load (mono, 48 kHz, deterministic).
#include "engine/audio/audio_clip.h"

namespace engine {

// A bright two-note bell chime rising a fifth, for picking something up (0.6 s).
AudioClipRef GenerateCollectChime();
// A soft low thud with a small click on top, for putting something down (0.2 s).
AudioClipRef GeneratePutThud();
// Filtered noise swelling and sweeping up and back down, for throwing (0.45 s).
AudioClipRef GenerateThrowWhoosh();

}  // namespace engine
