#include "app/run_watchdog.h"

#include <fmt/format.h>

#include <cmath>

#include "app/race_report.h"
#include "engine/core/find_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/floating_joystick.h"
#include "engine/ui/event_system.h"

namespace app {

namespace {

// A run that asked for races and finishes none in this much game time is stuck: a race lasts about a
// minute, and even a careless driver finishes one in a few.
constexpr double kNoRaceSeconds = 15.0 * 60.0;
// A run that has logged errors since its last race start, finish or level load and then moves on in no
// way for this much game time is stuck. Two whole races long, so that no loading screen, result panel or
// tutorial pause of a healthy run comes near it.
constexpr double kErrorsWithoutProgressSeconds = 120.0;
// The player's car moving this share of a lap counts as the race moving on.
constexpr double kRaceProgressStep = 0.001;

std::string GameObjectPath(const engine::GameObject* object) {
    std::string path;
    for (; object; object = object->parent())
        path = path.empty() ? object->name() : object->name() + "/" + path;
    return path;
}

// What the runner can see of the game, in one line, for the reason a stuck run gives.
std::string DescribeState(const RaceReport& report, int32_t racesAsked) {
    std::string scenes;
    const engine::Ref<engine::Scene> active = engine::SceneManager::GetActiveScene();
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const engine::Ref<engine::Scene> scene = engine::SceneManager::GetSceneAt(i);
        if (!scene) continue;
        if (!scenes.empty()) scenes += ", ";
        scenes += "'" + scene->name() + "'";
        if (scene == active) scenes += " (active)";
    }
    std::string state = fmt::format("scenes loaded: {}", scenes.empty() ? std::string("none") : scenes);
    const std::optional<double> progress = RaceReport::PlayerProgress();
    if (report.racing()) {
        state += progress
                     ? fmt::format("; a race is running, the player {:.3f} laps along the track", *progress)
                     : std::string("; a race is running");
    } else {
        state += progress ? "; no race is running (a level is loaded)" : "; no race is running";
    }
    state += fmt::format("; races started {}, finished {}", report.startedRaces(), report.finishedRaces());
    if (racesAsked > 0) state += fmt::format(" of {} asked for", racesAsked);
    state += fmt::format("; time scale {:g}; game time {:.1f} s, frame {}", engine::Time::timeScale(),
                         engine::Time::unscaledTimeAsDouble(), engine::Time::frameCount());
    // What a finger pressing the middle of the safe area would touch: an open panel shows here.
    const engine::ScreenRect safe = engine::Screen::safeArea();
    const engine::Vec2 centre(safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f);
    engine::RaycastResult hit;
    engine::EventSystem* events = engine::EventSystem::current();
    if (events && events->Raycast(centre, hit) && hit.gameObject) {
        state += fmt::format("; a press at the middle of the safe area ({:g}, {:g}) reaches '{}'", centre.x,
                             centre.y, GameObjectPath(hit.gameObject.Get()));
    } else {
        state += fmt::format(
            "; nothing of the interface takes a press at the middle of the safe area ({:g}, {:g})", centre.x,
            centre.y);
    }
    for (engine::FloatingJoystick* joystick : engine::FindObjectsOfType<engine::FloatingJoystick>()) {
        if (!joystick->isActiveAndEnabled()) continue;
        state +=
            fmt::format("; the joystick '{}' is {}, {}, its first press {}", joystick->gameObject().name(),
                        joystick->inputEnabled() ? "taking input" : "not taking input",
                        joystick->isPressed() ? "pressed" : "not pressed",
                        joystick->firstPressArmed() ? "still to come" : "taken");
        break;
    }
    if (const uint64_t errors = engine::Log::ErrorCount(); errors > 0) {
        state += fmt::format("; {} error{} logged, the last: {}", engine::FormatCount(errors),
                             errors == 1 ? "" : "s", engine::Log::LastError());
    }
    return state;
}

uint64_t SceneSignature() {
    uint64_t signature = 1469598103934665603ull;
    auto mix = [&](uint64_t value) { signature = (signature ^ value) * 1099511628211ull; };
    const int count = engine::SceneManager::sceneCount();
    mix(uint64_t(count));
    for (int i = 0; i < count; ++i) {
        const engine::Ref<engine::Scene> scene = engine::SceneManager::GetSceneAt(i);
        mix(scene ? scene->InstanceId() : 0);
    }
    const engine::Ref<engine::Scene> active = engine::SceneManager::GetActiveScene();
    mix(active ? active->InstanceId() : 0);
    return signature;
}

}  // namespace

RunWatchdog::RunWatchdog(const RaceReport& report, int32_t racesAsked)
    : report_(report), racesAsked_(racesAsked) {
    lastFinish_ = lastProgress_ = engine::Time::unscaledTimeAsDouble();
    errorsAtMilestone_ = engine::Log::ErrorCount();
    scenes_ = SceneSignature();
}

std::optional<std::string> RunWatchdog::Check() {
    const double now = engine::Time::unscaledTimeAsDouble();
    if (report_.finishedRaces() != finished_) lastFinish_ = now;
    const bool milestone = Milestone();
    const bool moved = Moved();
    if (milestone) errorsAtMilestone_ = engine::Log::ErrorCount();
    if (milestone || moved) lastProgress_ = now;

    if (racesAsked_ > 0 && now - lastFinish_ >= kNoRaceSeconds) {
        return fmt::format("the run is stuck: no race finished in {:g} minutes of game time; {}",
                           kNoRaceSeconds / 60.0, DescribeState(report_, racesAsked_));
    }
    if (engine::Log::ErrorCount() > errorsAtMilestone_ &&
        now - lastProgress_ >= kErrorsWithoutProgressSeconds) {
        return fmt::format(
            "the run is stuck: errors were logged and nothing moved on for {:g} minutes of game "
            "time; {}",
            kErrorsWithoutProgressSeconds / 60.0, DescribeState(report_, racesAsked_));
    }
    return std::nullopt;
}

bool RunWatchdog::Milestone() {
    const bool changed = report_.startedRaces() != started_ || report_.finishedRaces() != finished_ ||
                         report_.loadedLevels() != loaded_;
    started_ = report_.startedRaces();
    finished_ = report_.finishedRaces();
    loaded_ = report_.loadedLevels();
    return changed;
}

bool RunWatchdog::Moved() {
    bool moved = false;
    if (const uint64_t scenes = SceneSignature(); scenes != scenes_) {
        scenes_ = scenes;
        moved = true;
    }
    const std::optional<double> progress = RaceReport::PlayerProgress();
    if (progress.has_value() != progressMark_.has_value() ||
        (progress && std::abs(*progress - *progressMark_) >= kRaceProgressStep)) {
        progressMark_ = progress;
        moved = true;
    }
    return moved;
}

}  // namespace app
