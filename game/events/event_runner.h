#pragma once
// EventRunner: one static raiser per common game event. Each builds the event's record and raises it on
// the registry's event manager, looked up at the moment of the call. A listener's error passes through
// to the caller.
#include <cstdint>

namespace Vorn::Managers::Events {

class Vector3Args;

class EventRunner {
public:
    EventRunner() = delete;

    // IntArgs with the saved level counter, read at the moment of the raise (0 when never saved).
    static void LevelStart();
    static void LevelFail();
    static void LevelSuccess();
    static void LevelRestart();
    static void LevelFinish();
    static void ChangeVibMode(bool vibModeOn);
    static void EarnCurrency(int32_t currencyId, int32_t amount, bool addIncrementally);
    // Raises CurrencySpent only when the balance covers `amount`, and answers whether it did. The
    // balance itself is changed by the currency manager's listener.
    static bool SpendCurrency(int32_t currencyId, int32_t amount, bool incremental);
    static void LoadSceneStart(bool levelFinish);
    static void LoadSceneFinish();
    // Runs the fast OnStationary list only; table listeners of OnStationary are not called.
    static void Stationary(Vector3Args* args);
    static void HoldStart(Vector3Args* args);
    static void HoldFinish(Vector3Args* args);
};

}  // namespace Vorn::Managers::Events
