/*
 * Raises the level's success on the first touch by an object tagged Player; playerContact, set
 * beforehand, blocks repeats.
 */
#include "game/race/win_check.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/events/event_runner.h"

void WinCheck::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag() != "Player" || playerContact) return;
    playerContact = true;
    Vorn::Managers::Events::EventRunner::LevelSuccess();
}
