/*
 * Follows races through the game's events and writes a line for each finish. Once Attach has
 * registered the handlers, LevelStart opens a race, LevelSuccess closes and reports it, and
 * LevelLoaded drops one left unfinished.
 */
#include "app/race_report.h"

#include <fmt/core.h>

#include "engine/core/find_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"

namespace app {

using Vorn::Managers::Events::EventArgs;
using Callback = Vorn::Managers::Events::EventManager::SimpleCallback;

void RaceReport::Attach() {
    // The flag is set only after registering, so a call that comes too early is simply retried
    // later, and no handler is registered twice.
    if (attached_) return;
    // Looked up without the registry's own accessor, which would make a registry before the boot does.
    auto* main = engine::FindObjectOfType<Vorn::Managers::MainManager>();
    if (!main || !main->HasEventManager()) return;
    auto& bus = main->EventManager();
    // The callbacks carry this object's address and nothing here unregisters them, so the report
    // must outlive the bus's use of them.
    bus.Register(EventTypes::LevelStart, Callback(this, &RaceReport::LevelStart), false);
    bus.Register(EventTypes::LevelSuccess, Callback(this, &RaceReport::LevelSuccess), false);
    bus.Register(EventTypes::LevelLoaded, Callback(this, &RaceReport::LevelLoaded), false);
    attached_ = true;
}

std::optional<double> RaceReport::PlayerProgress() {
    const GameClassesReferences* level = GameClassesReferences::Instance.Get();
    const PlayerComponentInfos* infos = level ? level->PlayerComponentInfos.Get() : nullptr;
    const DriverInfo* player = infos ? infos->PlayerDriverInfo.Get() : nullptr;
    if (!player || !player->SplineInfos) return std::nullopt;
    return player->Progress();
}

void RaceReport::LevelStart(EventArgs*) {
    racing_ = true;
    ++started_;
    // The race time is taken from this same clock. finishedAt_ uses the unscaled one, so the two
    // can't be compared.
    startedAt_ = engine::Time::timeAsDouble();
}

void RaceReport::LevelSuccess(EventArgs*) {
    // A success without an open race is ignored, so one start yields at most one finish.
    if (!racing_) return;
    racing_ = false;
    const GameClassesReferences& level = GameClassesReferences::Instance.Checked();
    const DriverInfo& player = level.PlayerComponentInfos.Checked().PlayerDriverInfo.Checked();
    const engine::GameObject* root = level.gameObject().parent();
    const std::string name = root ? root->name() : level.gameObject().name();
    ++finished_;
    movedOn_ = false;
    finishedAt_ = engine::Time::unscaledTime();
    // The game's own handler has counted the race by now: it listens from boot on.
    fmt::print(out_, "race {}: level {} place {} time {:.2f} s level counter {}\n", finished_, name,
               player.Placement, engine::Time::timeAsDouble() - startedAt_, engine::Prefs::GetInt("Level", 0));
    // Pushes each line out at once, even when the output is a buffered pipe.
    std::fflush(out_);
}

void RaceReport::LevelLoaded(EventArgs*) {
    racing_ = false;
    ++loaded_;
    movedOn_ = true;
}

}  // namespace app
