#pragma once
// CurrencyDropElementController: the pooled drop object. It pops out of a point, jumps to the ground,
// waits, and then hands its reward over to a flying icon or a popping text before it goes back to the
// pool. Switched off before its wait ends, it pays nothing.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/sched/tween.h"
#include "game/currency/currency_drop_element.h"

namespace Vorn::Managers {

class CurrencyDropElementController : public engine::Behaviour {
public:
    // One look per CurrencyDropElement value, at that index.
    std::vector<engine::Ref<engine::GameObject>> dropElements;
    engine::Tween scaleTween;
    engine::Tween jumpTween;
    // Set by the drop manager for each drop: whether it pays from what a race owes.
    bool payout = false;

    void SetCurrencyDropElement(::CurrencyDropElement currencyDropElement);
    // `targetScale` is taken for the callers' sake and has no effect.
    void GetCurrencyDropElement(::CurrencyDropElement currencyDropElement, const engine::Vec3& startPosition,
                                float targetScale, int32_t increasingAmount, float currencyEndDelay,
                                bool flyCurrency, int32_t currencyElementId, float jumpPower, float jumpTime);
};

}  // namespace Vorn::Managers
