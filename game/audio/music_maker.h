#pragma once
// How a run that someone hears gets its music. The clip library holds silent stand-ins of the tracks
// (their lengths, no samples). With a maker installed, the audio manager asks it for each track when
// the track is chosen: a streamed clip of the same length, whose worker renders it a few seconds ahead
// of the playhead (engine/audio/audio_stream.h). The manager starts it once its first blocks are
// ready and lets it go when the next one is chosen, so no track is ever held whole. Without a maker
// (headless runs, SDL's dummy driver) the stand-ins play as they are, at exactly the same moments.
#include <functional>

#include "engine/audio/audio_clip.h"

namespace Vorn::Managers::Audio {

// The sounding track of a stand-in, or null for a clip it does not know. Called on the main thread, it
// must return at once: the rendering belongs on the stream's worker. A clip that is not streamed plays
// as soon as it is returned.
using MusicMaker = std::function<engine::AudioClipRef(const engine::AudioClip& standIn)>;

// An empty maker uninstalls.
void InstallMusicMaker(MusicMaker maker);
const MusicMaker& InstalledMusicMaker();

}  // namespace Vorn::Managers::Audio
