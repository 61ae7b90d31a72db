#pragma once
// RaceReport: one line per finished race on standard output (level, place, race time, the level counter
// after the race), and the count that tells the runner when to stop.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "game/events/event_args.h"

namespace app {

class RaceReport {
public:
    explicit RaceReport(std::FILE* out) : out_(out) {}

    // Listens on the game's bus once it exists; safe to call every frame.
    void Attach();

    int32_t finishedRaces() const { return finished_; }
    // Races started, and levels (or the map) loaded, since the report attached.
    int32_t startedRaces() const { return started_; }
    int32_t loadedLevels() const { return loaded_; }
    // A race has started and has neither finished nor been left for another level.
    bool racing() const { return racing_; }
    // How far the player's car is along the track of the level loaded now (laps included); nullopt
    // without a level or before the car is on the track.
    static std::optional<double> PlayerProgress();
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
    int32_t started_ = 0;
    int32_t loaded_ = 0;
    bool racing_ = false;
    bool movedOn_ = false;
    double startedAt_ = 0.0;
    float finishedAt_ = 0.0f;
};

}  // namespace app
