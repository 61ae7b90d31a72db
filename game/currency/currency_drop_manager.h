#pragma once
// CurrencyDropManager: pays a reward out with a little show. A drop object pops out of a world point
// and jumps to the ground; after a pause it turns into an icon that flies into the game panel's display
// of the currency, or into a "+amount" text that pops up at its place. The amount is earned only when
// the icon arrives or the text has grown, so the balance and its display change together.
#include <cstdint>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/math/types.h"
#include "game/currency/currency_drop_element.h"

namespace Vorn::Managers {

class CurrencyDropManager : public engine::Behaviour {
public:
    // Where a world point shows on the screen, in pixels, as the main camera sees it; false when it
    // cannot be seen. The camera that renders the race provides it.
    std::function<bool(const engine::Vec3& world, engine::Vec2& screen)> worldToScreen;

    // `currencyElementId` indexes both the currencies and the game panel's displays.
    void CurrencyDropElement(::CurrencyDropElement currencyDropElement, const engine::Vec3& startPosition,
                             float targetScale, int32_t increasingAmount, int32_t currencyElementId,
                             bool flyCurrency, float currencyEndDelay, float jumpPower, float jumpTime);
    void FlyCurrency(const engine::Vec3& flyPosition, int32_t increasingAmount, int32_t currencyElementId);
    void CurrencyText(const engine::Vec3& position, int32_t increasingAmount, int32_t currencyElementId,
                      float targetScale);

private:
    engine::Vec3 ScreenPoint(const engine::Vec3& world) const;
};

}  // namespace Vorn::Managers
