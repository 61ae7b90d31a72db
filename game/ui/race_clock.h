#pragma once
// RaceClock: the race's own stopwatch and the finish times of every car, for the results table. It runs
// on the physics step from LevelStart, so a time is game time and the same at any frame rate. The
// player's time is taken when the finish line reports the player; an opponent's when its progress
// along the track passes the line, placed within the step by its progress before and after. A car that
// is still racing gets an estimate: its remaining distance at its current speed (or, when it has
// stopped, at its average speed so far).
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"

class DriverInfo;

namespace Vorn::Managers::Menu {

struct RaceTime {
    float seconds = 0.0f;
    // False for a car still racing: `seconds` is then an estimate.
    bool finished = false;
};

class RaceClock : public engine::Behaviour, public IInitializable {
public:
    // Finds the cars and the finish line of its level; listens until the level ends.
    void Initialize() override;

    float Seconds() const { return seconds; }
    bool Running() const { return running; }
    // The player's time at the finish, or an estimate while the player races.
    RaceTime PlayerTime() const;
    // Every opponent's time, real or estimated, fastest first.
    std::vector<RaceTime> OpponentTimes() const;

    // The track percent at which a car has finished.
    float FinishPercent() const { return finishPercent; }

protected:
    void FixedUpdate() override;

private:
    struct Car {
        engine::Ref<DriverInfo> driver;
        bool player = false;
        bool finished = false;
        float finishSeconds = 0.0f;
        double lastProgress = 0.0;
    };

    void LevelStart(Vorn::Managers::Events::EventArgs* args);
    void LevelSuccess(Vorn::Managers::Events::EventArgs* args);
    RaceTime TimeOf(const Car& car) const;

    std::vector<Car> cars;
    float seconds = 0.0f;
    bool running = false;
    float finishPercent = 1.0f;
    double trackLength = 0.0;
};

}  // namespace Vorn::Managers::Menu
