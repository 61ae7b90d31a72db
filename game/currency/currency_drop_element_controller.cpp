/*
 * Plays one drop's life: the object grows at its start point while it jumps to the ground, waits
 * out the delay, then passes its amount to CurrencyDropManager and switches itself off.
 * GetCurrencyDropElement starts both tweens; the end of the jump starts the timer, and the timer
 * does the handover. Nothing is credited here: the flying icon or the text does that later, in its
 * own animation.
 */
#include "game/currency/currency_drop_element_controller.h"

#include "engine/core/math/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/sched/easing.h"
#include "engine/sched/observable.h"
#include "engine/sched/transform_tweens.h"
#include "game/core/main_manager.h"
#include "game/currency/currency_drop_manager.h"

namespace Vorn::Managers {

namespace {
constexpr float kGrowSeconds = 0.1f;
constexpr float kMaxTurnDegrees = 170.0f;
constexpr float kMaxSpread = 1.5f;
constexpr float kTextScale = 0.75f;
}  // namespace

void CurrencyDropElementController::SetCurrencyDropElement(::CurrencyDropElement currencyDropElement) {
    // Sets every look, not just the chosen one, because a reused object still shows its last look:
    // with three entries, Diamond (1) turns 0 and 2 off and 1 on.
    for (size_t i = 0; i < dropElements.size(); ++i) {
        dropElements[i].Checked().SetActive(static_cast<int32_t>(i) ==
                                            static_cast<int32_t>(currencyDropElement));
    }
}

void CurrencyDropElementController::GetCurrencyDropElement(::CurrencyDropElement currencyDropElement,
                                                           const engine::Vec3& startPosition, float,
                                                           int32_t increasingAmount, float currencyEndDelay,
                                                           bool flyCurrency, int32_t currencyElementId,
                                                           float jumpPower, float jumpTime) {
    scaleTween.Kill(true);
    jumpTween.Kill(true);
    SetCurrencyDropElement(currencyDropElement);
    engine::Transform& self = transform();
    self.SetLocalScale(engine::Vec3(0.0f));
    self.SetPosition(startPosition);
    self.SetRotation(engine::Quaternion::AngleAxis(engine::Random::Range(0.0f, kMaxTurnDegrees),
                                                   engine::Vec3(0.0f, 1.0f, 0.0f)));
    scaleTween = engine::DOScale(self, engine::Vec3(1.0f), kGrowSeconds).SetEase(engine::Ease::OutSine);
    const float dx = engine::Random::Range(-kMaxSpread, kMaxSpread);
    const float dz = engine::Random::Range(-kMaxSpread, kMaxSpread);
    // Height 0 is the ground whatever the start height. Each axis shifts by up to 1.5, so a corner
    // landing is about 2.1 units away.
    const engine::Vec3 landing(startPosition.x + dx, 0.0f, startPosition.z + dz);
    // Copied for the callbacks, so the field must be set before this call.
    const bool pays = payout;
    jumpTween = engine::DOJump(self, landing, jumpPower, 1, jumpTime).OnComplete([=, this] {
        engine::Observable::Timer(currencyEndDelay, [=, this] {
            const engine::Vec3 p = transform().position();
            CurrencyDropManager& drops = MainManager::Instance()->currencyDropManager.Checked();
            if (flyCurrency) {
                drops.FlyCurrency(p, increasingAmount, currencyElementId, pays);
            } else {
                drops.CurrencyText(p, increasingAmount, currencyElementId, kTextScale);
            }
            gameObject().SetActive(false);
        }).AddTo(*this);
    });
}

}  // namespace Vorn::Managers
