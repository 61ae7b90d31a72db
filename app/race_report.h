#pragma once
// RaceReport: one line per finished race on standard output (level, place, race time, the level counter
// after the race), and the count that tells the runner when to stop.
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/events/event_args.h"

namespace app {

class RaceReport {
public:
    explicit RaceReport(std::FILE* out) : out_(out) {}

    // Listens on the game's bus once it exists; safe to call every frame.
    void Attach();

    int32_t finishedRaces() const { return finished_; }
    // A level or the map has been loaded since the last finished race.
    bool movedOnSinceLastRace() const { return movedOn_; }
    float lastFinishTime() const { return finishedAt_; }

private:
    void LevelStart(Vorn::Managers::Events::EventArgs*);
    void LevelSuccess(Vorn::Managers::Events::EventArgs*);
    void LevelLoaded(Vorn::Managers::Events::EventArgs*);

    std::FILE* out_;
    bool attached_ = false;
    int32_t finished_ = 0;
    bool racing_ = false;
    bool movedOn_ = false;
    double startedAt_ = 0.0;
    float finishedAt_ = 0.0f;
};

}  // namespace app
