#pragma once
// CurrencyDropManager: pays a reward out with a little show. A drop object pops out of a world point
// and jumps to the ground; after a pause it turns into an icon that flies into the game panel's display
// of the currency, or into a "+amount" text that pops up at its place. The amount is earned only when
// the icon arrives or the text has grown, so the balance and its display change together. A race's
// payout is shown the same way, its pieces paying from what the race still owes (PayoutLedger).
#include <cstdint>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "game/currency/currency_drop_element.h"

namespace Vorn::Managers {

class RacePayouts;

class CurrencyDropManager : public engine::Behaviour {
public:
    // Where a world point shows on the screen, in pixels, as the main camera sees it; false when it
    // cannot be seen. The camera that renders the race provides it.
    std::function<bool(const engine::Vec3& world, engine::Vec2& screen)> worldToScreen;

    // `currencyElementId` indexes both the currencies and the game panel's displays.
    void CurrencyDropElement(::CurrencyDropElement currencyDropElement, const engine::Vec3& startPosition,
                             float targetScale, int32_t increasingAmount, int32_t currencyElementId,
                             bool flyCurrency, float currencyEndDelay, float jumpPower, float jumpTime);
    // `payout`: the icon pays from what the race owes instead of earning anew.
    void FlyCurrency(const engine::Vec3& flyPosition, int32_t increasingAmount, int32_t currencyElementId,
                     bool payout = false);
    // Drops for everything the race still owes, from `from`: each rule's currency in its pieces, one
    // after another.
    void ShowPayout(const RacePayouts& payouts, const engine::Vec3& from);
    // Brings a currency's display to its balance, counting or at once; nothing without a game panel.
    static void ShowBalance(int32_t currencyElementId, bool incremental);
    void CurrencyText(const engine::Vec3& position, int32_t increasingAmount, int32_t currencyElementId,
                      float targetScale);

private:
    void Drop(const RacePayouts& payouts, ::CurrencyDropElement look, const engine::Vec3& from,
              int32_t amount, int32_t currencyElementId, bool payout);
    engine::Vec3 ScreenPoint(const engine::Vec3& world) const;
};

}  // namespace Vorn::Managers
