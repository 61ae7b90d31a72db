/*
 * On a level win, puts the player's place text on the display and starts two chained timers. The
 * first switches the show room on after 0.4 s; the second starts only then and sends the event
 * that opens the placement table 2.25 s later, about 2.65 s after the win.
 */
#include "game/race/finish_show_room.h"

#include "engine/core/game_object.h"
#include "engine/sched/observable.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"

void FinishShowRoom::Initialize() {
    Vorn::Managers::MainManager::Instance()->EventManager().Register(
        EventTypes::LevelSuccess, Vorn::Managers::Events::EventManager::SimpleCallback(this, &FinishShowRoom::LevelSuccess),
        true);
}

void FinishShowRoom::LevelSuccess(EventArgs*) {
    const DriverInfo& player =
        GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked().PlayerDriverInfo.Checked();
    finishT.Checked().SetText(player.PlacementString);
    // A repeated LevelSuccess replaces a wait that is still pending instead of adding a second
    // one.
    showTimer.Dispose();
    showTimer = engine::Observable::Timer(kShowDelay, [this] {
                    // The room is optional: without it the table timer below still starts.
                    if (engine::GameObject* room = showRoom.Get()) room->SetActive(true);
                    tableTimer.Dispose();
                    tableTimer = engine::Observable::Timer(kTableDelay, [] {
                                     Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(
                                         EventTypes::PlacementUIOpen, nullptr);
                                 }).AddTo(*this);
                }).AddTo(*this);
}
