/*
 * Times a race by adding up physics steps and keeps one record per car for the results table to
 * read. Initialize gathers the cars and projects the finish line onto the track, so it must run
 * before the other methods mean anything. LevelStart then zeroes the clock, FixedUpdate closes the
 * opponents' records and LevelSuccess the player's. The clock runs on after the player's finish,
 * so later opponents still get real times and the estimates keep moving.
 */
#include "game/ui/race_clock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/find_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/spline/spline_computer.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/characters.h"
#include "game/race/driver_info.h"
#include "game/race/win_check.h"

namespace Vorn::Managers::Menu {

namespace {
// Below this speed (units per second) a car is taken as stopped, and its average speed is used.
constexpr float kMovingSpeed = 1.0f;
// An estimate for a car that has not moved at all.
constexpr float kNoEstimateSeconds = 5999.99f;
}  // namespace

void RaceClock::Initialize() {
    GameClassesReferences& level = GameClassesReferences::Instance.Checked();
    const engine::SplineComputer& track = level.TrackSpline.Checked();
    trackLength = track.CalculateLength();
    const engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    WinCheck* finish = root->GetComponentInChildren<WinCheck>();
    if (!finish) finish = engine::FindObjectOfType<WinCheck>();
    if (!finish) throw engine::NullReferenceError("the race clock finds no finish line in its level");
    engine::SplineSample sample;
    track.Project(finish->transform().position(), sample);
    finishPercent = static_cast<float>(sample.percent);

    cars.clear();
    // The set of cars is fixed here: a driver added to the level later gets no record and no time.
    for (DriverInfo* driver : root->GetComponentsInChildren<DriverInfo>()) {
        Car car;
        car.driver = driver;
        car.player = driver->Character == Characters::Player;
        cars.push_back(car);
    }
    seconds = 0.0f;
    running = false;
    using Callback = Events::EventManager::SimpleCallback;
    Events::EventManager& events = MainManager::Instance()->EventManager();
    events.Register(EventTypes::LevelStart, Callback(this, &RaceClock::LevelStart), true);
    events.Register(EventTypes::LevelSuccess, Callback(this, &RaceClock::LevelSuccess), true);
}

void RaceClock::LevelStart(Events::EventArgs*) {
    seconds = 0.0f;
    running = true;
    for (Car& car : cars) {
        car.finished = false;
        // Seeds the progress with the starting position, so that the first step measures only what
        // the car gained in it.
        if (const DriverInfo* driver = car.driver.Get()) car.lastProgress = driver->Progress();
    }
}

void RaceClock::LevelSuccess(Events::EventArgs*) {
    for (Car& car : cars) {
        // A record that is already closed keeps its first time if the event comes again.
        if (!car.player || car.finished) continue;
        car.finished = true;
        car.finishSeconds = seconds;
    }
}

void RaceClock::FixedUpdate() {
    if (!running) return;
    const float step = engine::Time::fixedDeltaTime();
    const float before = seconds;
    seconds += step;
    for (Car& car : cars) {
        const DriverInfo* driver = car.driver.Get();
        if (!driver) continue;
        const double progress = driver->Progress();
        // The player's line is the finish trigger; the others finish where the track passes it.
        if (!car.finished && !car.player && progress >= finishPercent) {
            const double gained = progress - car.lastProgress;
            // With the line at 0.95, a car going from 0.94 to 0.96 in a 0.02 s step that began at
            // 50.00 gets share 0.5 and time 50.01. Without a gain there is nothing to divide by,
            // and the whole step counts.
            const double share =
                gained > 0.0 ? std::clamp((finishPercent - car.lastProgress) / gained, 0.0, 1.0) : 1.0;
            car.finished = true;
            car.finishSeconds = before + static_cast<float>(share) * step;
        }
        // Stored only after the crossing test, which needs the previous step's value.
        car.lastProgress = progress;
    }
}

RaceTime RaceClock::TimeOf(const Car& car) const {
    // Comes before the driver lookup, so a finished car keeps its time even when its driver is
    // gone.
    if (car.finished) return {car.finishSeconds, true};
    const DriverInfo* driver = car.driver.Get();
    if (!driver) return {kNoEstimateSeconds, false};
    const double progress = driver->Progress();
    // On a 2000 unit track with the line at 0.95, a car at 0.80 has 300 units left; at speed 30
    // and clock 50 it is estimated at 60 s. The floor of 0 covers a player past the line whose
    // finish has not been reported yet.
    const double remaining = std::max(0.0, static_cast<double>(finishPercent) - progress) * trackLength;
    double speed = 0.0;
    if (const auto* body = driver->gameObject().GetComponent<engine::Rigidbody>()) {
        const engine::Vec3 velocity = body->velocity();
        speed = std::sqrt(double(velocity.x) * velocity.x + double(velocity.y) * velocity.y +
                          double(velocity.z) * velocity.z);
    }
    // The average counts distance from the start of the track; the check on the clock avoids
    // dividing by zero.
    if (speed < kMovingSpeed && seconds > 0.0f) speed = progress * trackLength / seconds;
    if (speed < kMovingSpeed) return {kNoEstimateSeconds, false};
    return {std::min(kNoEstimateSeconds, seconds + static_cast<float>(remaining / speed)), false};
}

RaceTime RaceClock::PlayerTime() const {
    for (const Car& car : cars) {
        if (car.player) return TimeOf(car);
    }
    return {seconds, false};
}

std::vector<RaceTime> RaceClock::OpponentTimes() const {
    std::vector<RaceTime> times;
    for (const Car& car : cars) {
        if (!car.player) times.push_back(TimeOf(car));
    }
    // An estimate is never below the current clock reading unless the cap cuts it, so cars still
    // racing sort behind finished ones. Equal times keep the order in which the cars were
    // gathered.
    std::stable_sort(times.begin(), times.end(),
                     [](const RaceTime& a, const RaceTime& b) { return a.seconds < b.seconds; });
    return times;
}

}  // namespace Vorn::Managers::Menu
