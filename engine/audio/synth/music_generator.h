#pragma once
// Generates a whole music track from a style: intro, alternating verse and chorus phrases and a closing
// cadence onto the tonic that rings out, so that the next track can start cleanly after it.
// Deterministic: the same style gives the same samples.
#include "engine/audio/audio_clip.h"
#include "engine/audio/synth/music_style.h"

namespace engine {

// Stereo, 48 kHz, named after the style. ArgumentError for a style that does not validate. It holds the
// whole track (about 13 MB) and every distinct note of it as float while it works (12..20 MB more for
// the presets): for tools and tests. A game that plays the track streams it instead
// (StreamMusicTrack in music_track_renderer.h), with the same samples.
AudioClipRef GenerateMusicTrack(const MusicStyle& style);

// A silent clip exactly as long as GenerateMusicTrack's, for runs where nothing is heard: composing the
// track is cheap, rendering it is not. The same errors.
AudioClipRef SilentMusicTrack(const MusicStyle& style);

}  // namespace engine
