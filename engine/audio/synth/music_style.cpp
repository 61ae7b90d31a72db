/*
 * Supplies four ready-made styles and the range checks a style must pass before it is composed. A
 * preset starts as a default MusicStyle and overwrites the fields that give it its character, so a
 * field it leaves out keeps the header's default. Preset checks only the index; Validate is run
 * later, by the code that composes a track from the style.
 */
#include "engine/audio/synth/music_style.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "engine/core/errors.h"

namespace engine {

namespace {
MusicStyle MakePreset(int index) {
    MusicStyle style;
    switch (index) {
        case 0:  // driving and dark: minor, four on the floor, a saw lead over sixteenth arpeggios
            style.name = "Neon Run";
            style.tempo = 128.0f;
            style.rootNote = 57;  // A
            style.scale = MusicScale::Minor;
            // Scale degrees, not semitones: over root 57 in minor they give the chord roots 57,
            // 65, 60 and 67, that is A, F, C and G.
            style.progression = {0, 5, 2, 6};
            style.groove = MusicGroove::FourOnTheFloor;
            style.lead = MusicLead::Saw;
            style.brightness = 0.7f;
            style.leadDensity = 0.55f;
            style.arpeggio = true;
            style.targetSeconds = 72.0f;
            style.seed = 11;
            break;
        case 1:  // sunny pop: major, a swung backbeat, a square lead
            style.name = "Sunny Coast";
            style.tempo = 112.0f;
            style.rootNote = 62;  // D
            style.scale = MusicScale::Major;
            style.progression = {0, 4, 5, 3};
            style.groove = MusicGroove::Backbeat;
            style.lead = MusicLead::Square;
            style.swing = 0.12f;
            style.brightness = 0.6f;
            style.leadDensity = 0.6f;
            style.arpeggio = true;
            style.targetSeconds = 68.0f;
            style.seed = 23;
            break;
        case 2:  // night cruise: dorian, half time, bells over warm pads
            style.name = "Night Highway";
            style.tempo = 92.0f;
            style.rootNote = 54;  // F sharp
            style.scale = MusicScale::Dorian;
            style.progression = {0, 3, 0, 6};
            style.groove = MusicGroove::HalfTime;
            style.lead = MusicLead::Bell;
            style.swing = 0.2f;
            style.brightness = 0.35f;
            style.leadDensity = 0.35f;
            style.arpeggio = false;
            style.targetSeconds = 80.0f;
            style.seed = 37;
            break;
        case 3:  // flat out: mixolydian rock changes on a fast breakbeat
            style.name = "Turbo Chase";
            style.tempo = 150.0f;
            style.rootNote = 52;  // E
            style.scale = MusicScale::Mixolydian;
            // Over root 52 the degrees 0, 6 and 3 give 52, 62 and 57: E, D and A. The scale's
            // lowered seventh makes the second chord D rather than D sharp.
            style.progression = {0, 6, 3, 0};
            style.groove = MusicGroove::Breakbeat;
            style.lead = MusicLead::Square;
            style.brightness = 0.8f;
            style.leadDensity = 0.7f;
            style.arpeggio = true;
            style.targetSeconds = 64.0f;
            style.seed = 53;
            break;
        // Preset has already refused such an index; the style would keep its defaults.
        default:
            break;
    }
    return style;
}
// Must match the cases of MakePreset: a higher count without a new case would hand out a default
// style with an empty name, which still passes Validate.
constexpr int kPresetCount = 4;
}  // namespace

int MusicStyle::PresetCount() { return kPresetCount; }

MusicStyle MusicStyle::Preset(int index) {
    if (index < 0 || index >= kPresetCount)
        throw IndexError(
            fmt::format("music style preset {} does not exist (0..{})", index, kPresetCount - 1));
    return MakePreset(index);
}

void MusicStyle::Validate() const {
    // Throws and so never returns: each check below runs only when those before it have passed.
    auto fail = [this](std::string_view what) {
        throw ArgumentError(fmt::format("music style '{}': {}", name, what));
    };
    // Both ends are allowed; NaN and infinity count as outside.
    auto within = [](float value, float min, float max) {
        return std::isfinite(value) && value >= min && value <= max;
    };
    if (!within(tempo, 60.0f, 200.0f)) fail(fmt::format("tempo {} is outside 60..200", tempo));
    if (rootNote < 36 || rootNote > 84) fail(fmt::format("root note {} is outside 36..84", rootNote));
    if (progression.empty()) fail("the progression has no chords");
    // A degree may repeat, as in {0, 3, 0, 6}, but must stay below 7, the tonic an octave up.
    for (int degree : progression) {
        if (degree < 0 || degree > 6) fail(fmt::format("chord degree {} is outside 0..6", degree));
    }
    if (!within(swing, 0.0f, 0.5f)) fail(fmt::format("swing {} is outside 0..0.5", swing));
    if (!within(brightness, 0.0f, 1.0f)) fail(fmt::format("brightness {} is outside 0..1", brightness));
    if (!within(leadDensity, 0.0f, 1.0f)) fail(fmt::format("lead density {} is outside 0..1", leadDensity));
    if (!within(targetSeconds, 60.0f, 90.0f))
        fail(fmt::format("length {} s is outside 60..90", targetSeconds));
}

}  // namespace engine
