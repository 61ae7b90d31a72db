#pragma once
// RunWatchdog: ends a headless run that cannot go on instead of letting it wait forever: one that asked
// for races and finishes none for 15 minutes of game time, and one that has logged errors and then moves
// on in no way for 2 minutes. Moving on is a race starting or finishing, a level (or the map) loaded, a
// scene loaded, unloaded or made active, or the player's car moving along the track. Game time is the
// virtual clock's, which runs on while the game stands at time scale 0. Checked once per frame; it
// allocates nothing until it finds the run stuck.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

class RaceReport;

class RunWatchdog {
public:
    RunWatchdog(const RaceReport& report, int32_t racesAsked);

    // The reason the run is stuck, with what the runner can see of the game; nullopt while it is not.
    std::optional<std::string> Check();

private:
    // A race started or finished, or a level loaded, since the last look.
    bool Milestone();
    // A scene loaded, unloaded or made active, or the player's car moved along the track, since the last
    // time one of them did.
    bool Moved();

    const RaceReport& report_;
    const int32_t racesAsked_;
    double lastFinish_ = 0.0;
    double lastProgress_ = 0.0;
    uint64_t errorsAtMilestone_ = 0;
    uint64_t scenes_ = 0;
    int32_t started_ = 0;
    int32_t finished_ = 0;
    int32_t loaded_ = 0;
    std::optional<double> progressMark_;
};

}  // namespace app
