#pragma once
// The public face of engine/audio in one include.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_field_type.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/engine_sound_synth.h"
#include "engine/audio/synth/music_generator.h"
#include "engine/audio/synth/music_style.h"
#include "engine/audio/synth/sound_effects.h"
