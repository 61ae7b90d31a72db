#pragma once
// MusicStyle: what a generated music track is made of. The presets are the game's four tracks; each
// has its own tempo, key, scale, groove and instruments.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class MusicScale { Major, Minor, Dorian, Mixolydian, Phrygian };
enum class MusicGroove { FourOnTheFloor, Backbeat, HalfTime, Breakbeat };
enum class MusicLead { Square, Saw, Triangle, Bell };

struct MusicStyle {
    std::string name;
    float tempo = 120.0f;  // beats per minute, 60..200
    int rootNote = 57;     // MIDI note of the key's tonic (57 = A3)
    MusicScale scale = MusicScale::Minor;
    // Scale degrees (0 = tonic) of the chords of one four-bar phrase.
    std::vector<int> progression{0, 5, 2, 6};
    MusicGroove groove = MusicGroove::Backbeat;
    MusicLead lead = MusicLead::Square;
    float swing = 0.0f;        // 0..0.5: how late the off-beat eighths fall
    float brightness = 0.5f;   // 0..1: cutoff of the bass and pad filters
    float leadDensity = 0.5f;  // 0..1: how many of the eighths the melody plays
    bool arpeggio = true;
    float targetSeconds = 75.0f;  // 60..90; the track is a whole number of bars near it
    uint64_t seed = 1;

    // The game's tracks, 0..PresetCount()-1; IndexError otherwise.
    static MusicStyle Preset(int index);
    static int PresetCount();
    // ArgumentError naming the first value out of range.
    void Validate() const;

    bool operator==(const MusicStyle&) const = default;
};

}  // namespace engine
