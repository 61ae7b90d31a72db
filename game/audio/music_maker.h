#pragma once
// How a run that someone hears gets its music. The clip library holds silent stand-ins of the tracks
// (their lengths, no samples). With a maker installed, the audio manager has each track made when it
// is chosen, on a worker thread, starts it once it is ready and lets it go when the next one is
// chosen: a run holds one track's samples at a time instead of every track's. Without one (headless
// runs, SDL's dummy driver) the stand-ins play as they are, at exactly the same moments.
#include <functional>

#include "engine/audio/audio_clip.h"

namespace Vorn::Managers::Audio {

// The sounding track of a stand-in, or null for a clip it does not know. Called on a worker thread:
// it must only read what never changes.
using MusicMaker = std::function<engine::AudioClipRef(const engine::AudioClip& standIn)>;

// An empty maker uninstalls.
void InstallMusicMaker(MusicMaker maker);
const MusicMaker& InstalledMusicMaker();

}  // namespace Vorn::Managers::Audio
