#pragma once
// CurrencyUI: one currency's display on the game panel: its icon, the number and the sign after it.
// The number either changes at once or counts to its new value over about half a second of game
// time; every change of the shown number punches the display's scale.
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/sched/coroutine.h"
#include "engine/sched/coroutines.h"
#include "engine/sched/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/sprites/sprite.h"
#include "engine/ui/text.h"

namespace Vorn::Managers::Menu {

class CurrencyUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> currencyAmountText;
    engine::Ref<engine::Image> currencyImage;
    // Flying icons end at its local position, taken in the display's own space.
    engine::Ref<engine::Transform> flyCurrencyTargetTransform;
    float punch = 0.2f;
    float punchDuration = 0.5f;
    int32_t vibrato = 6;
    engine::Ref<engine::Transform> punchAnimationParent;
    std::string currencySign;
    // The number shown, which differs from the balance only while a count runs.
    int32_t currencyAmount = 0;
    engine::CoroutineHandle incrementRoutine;
    engine::Tween punchTween;

    // A non-zero starting balance punches once.
    void Initialize(engine::SpritePtr currencyIcon, std::string currencySign, int32_t currencyAmount);
    // Leaves a running count going.
    void SetCurrency(int32_t nextAmount);
    void SetCurrencyIncremental(int32_t nextAmount);
    // Each frame closes the part l of the remaining gap, l growing from 0 by twice the frame's game
    // time: the number runs fast first and settles, and the count ends once l reaches 1, after about
    // 0.5 s of game time (never while the time scale is 0).
    engine::Coroutine MoneyChangeRoutine(int32_t nextAmount);
    void PunchAnimation();

private:
    void ShowNumber(int32_t amount);
};

}  // namespace Vorn::Managers::Menu
