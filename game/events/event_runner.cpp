/*
 * Turns plain calls into raises on the event bus. Records with arguments are built on the stack
 * and passed by address, so they last only until the raise returns and a listener must copy what
 * it wants to keep. Events without arguments pass null, which their listeners must not
 * dereference. Listeners run inside the call, so their effects are in place when it returns.
 */
#include "game/events/event_runner.h"

#include "engine/core/errors.h"
#include "engine/prefs/prefs.h"
#include "game/core/main_manager.h"
#include "game/currency/currency_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/events/vector3_args.h"

namespace Vorn::Managers::Events {

namespace {

EventManager& Bus() { return MainManager::Instance()->EventManager(); }

}  // namespace

void EventRunner::LevelStart() {
    IntArgs args(engine::Prefs::GetInt("Level", 0));
    Bus().InvokeEvent(EventTypes::LevelStart, &args);
}

void EventRunner::LevelFail() { Bus().InvokeEvent(EventTypes::LevelFail, nullptr); }

void EventRunner::LevelSuccess() { Bus().InvokeEvent(EventTypes::LevelSuccess, nullptr); }

// Like LevelFinish, this sets off the bus's sweep, so listeners registered for automatic removal
// hear nothing raised after it.
void EventRunner::LevelRestart() { Bus().InvokeEvent(EventTypes::LevelRestart, nullptr); }

void EventRunner::LevelFinish() { Bus().InvokeEvent(EventTypes::LevelFinish, nullptr); }

void EventRunner::ChangeVibMode(bool vibModeOn) {
    BoolArgs args(vibModeOn);
    Bus().InvokeEvent(EventTypes::VibrationChange, &args);
}

void EventRunner::EarnCurrency(int32_t currencyId, int32_t amount, bool addIncrementally) {
    CurrencyArgs args(currencyId, amount, addIncrementally);
    Bus().InvokeEvent(EventTypes::CurrencyEarned, &args);
}

bool EventRunner::SpendCurrency(int32_t currencyId, int32_t amount, bool incremental) {
    CurrencyManager* currencies = MainManager::Instance()->CurrencyManager();
    // A missing manager is an error rather than false, so that callers can read false as too small
    // a balance.
    if (!currencies) throw engine::InvalidOperationError("no currency manager");
    // At() throws for an unknown id before anything is raised.
    if (currencies->At(currencyId).currencyAmount < amount) return false;
    CurrencyArgs args(currencyId, amount, incremental);
    Bus().InvokeEvent(EventTypes::CurrencySpent, &args);
    return true;
}

void EventRunner::LoadSceneStart(bool levelFinish) {
    BoolArgs args(levelFinish);
    Bus().InvokeEvent(EventTypes::LoadSceneStart, &args);
}

void EventRunner::LoadSceneFinish() { Bus().InvokeEvent(EventTypes::LoadSceneFinish, nullptr); }

void EventRunner::Stationary(Vector3Args* args) { Bus().RunOnStationary(args); }

void EventRunner::HoldStart(Vector3Args* args) { Bus().InvokeEvent(EventTypes::OnHoldStart, args); }

void EventRunner::HoldFinish(Vector3Args* args) { Bus().InvokeEvent(EventTypes::OnHoldFinish, args); }

}  // namespace Vorn::Managers::Events
