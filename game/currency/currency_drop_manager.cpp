/*
 * Turns rewards into pooled drops, flying icons and popping texts, and credits each amount late in
 * its animation. CurrencyDropElement and Drop launch a drop, whose controller later calls back
 * into FlyCurrency or CurrencyText. An ordinary reward ends in EventRunner::EarnCurrency; a payout
 * piece ends in PayoutLedger::Pay followed by ShowBalance. ShowPayout splits what is owed into
 * timed pieces, and the payout flag travels with each one from Drop through the controller to the
 * icon.
 */
#include "game/currency/currency_drop_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/sched/easing.h"
#include "engine/sched/observable.h"
#include "engine/sched/transform_tweens.h"
#include "engine/ui/image.h"
#include "game/core/main_manager.h"
#include "game/currency/currency_drop_element_controller.h"
#include "game/currency/currency_drop_text.h"
#include "game/currency/currency_manager.h"
#include "game/currency/currency_ui.h"
#include "game/currency/payout_ledger.h"
#include "game/currency/race_payouts.h"
#include "game/events/event_runner.h"
#include "game/pooling/pooling_manager.h"
#include "game/ui/game_panel.h"
#include "game/ui/menu_manager.h"

namespace Vorn::Managers {

namespace {

constexpr float kFlySeconds = 1.0f;
constexpr float kTextGrowSeconds = 0.5f;
constexpr float kTextOvershoot = 5.0f;
constexpr float kTextHoldSeconds = 0.1f;
constexpr float kTextShrinkSeconds = 0.3f;

PoolingManager& Pooling() { return MainManager::Instance()->poolingManager.Checked(); }

Menu::CurrencyUI& DisplayOf(int32_t currencyElementId) {
    ::Vorn::Managers::MenuManager* menu = MainManager::Instance()->MenuManager();
    if (!menu) throw engine::NullReferenceError("the registry has no menu manager");
    return menu->gamePanel.Checked().Display(currencyElementId);
}

// Makes a pooled object without the expected component fail here, with the object's name in the
// error, instead of at a later null access.
template <class T>
T& Required(engine::GameObject& object) {
    if (T* component = object.GetComponent<T>()) return *component;
    throw engine::NullReferenceError("pooled object '" + object.name() + "' has no " +
                                     engine::ShortTypeName(typeid(T)));
}

}  // namespace

engine::Vec3 CurrencyDropManager::ScreenPoint(const engine::Vec3& world) const {
    if (!worldToScreen)
        throw engine::NullReferenceError("the currency drops have no camera to be seen through");
    engine::Vec2 screen(0.0f);
    worldToScreen(world, screen);
    return engine::Vec3(screen.x, screen.y, 0.0f);
}

void CurrencyDropManager::CurrencyDropElement(::CurrencyDropElement currencyDropElement,
                                              const engine::Vec3& startPosition, float targetScale,
                                              int32_t increasingAmount, int32_t currencyElementId,
                                              bool flyCurrency, float currencyEndDelay, float jumpPower,
                                              float jumpTime) {
    engine::GameObject* drop = Pooling().GetObjectById(
        PoolID::CurrencyDropElement, startPosition, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), engine::Vec3(0.0f));
    auto& controller = Required<CurrencyDropElementController>(*drop);
    // The object is pooled and may last have carried a payout piece, so the flag is cleared, and
    // before the next call, which copies it.
    controller.payout = false;
    controller.GetCurrencyDropElement(currencyDropElement, startPosition, targetScale, increasingAmount,
                                      currencyEndDelay, flyCurrency, currencyElementId, jumpPower, jumpTime);
}

void CurrencyDropManager::FlyCurrency(const engine::Vec3& flyPosition, int32_t increasingAmount,
                                      int32_t currencyElementId, bool payout) {
    engine::GameObject* icon = Pooling().GetObjectById(PoolID::Currency);
    engine::Image& image = Required<engine::Image>(*icon);
    icon->transform().SetPosition(ScreenPoint(flyPosition));
    Menu::CurrencyUI& display = DisplayOf(currencyElementId);
    image.SetSprite(display.currencyImage.Checked().sprite());
    // Parented to the display before the move starts, because the target below is a local position
    // in the display's space.
    icon->transform().SetParent(&display.transform(), true);
    engine::Ref<engine::GameObject> flying(icon);
    engine::DOLocalMove(icon->transform(), display.flyCurrencyTargetTransform.Checked().localPosition(),
                        kFlySeconds)
        .OnComplete([flying, currencyElementId, increasingAmount, payout] {
            flying.Checked().SetActive(false);
            if (!payout) {
                Events::EventRunner::EarnCurrency(currencyElementId, increasingAmount, false);
                return;
            }
            // Nothing once the level's end or a restart has paid it all.
            ::Vorn::Managers::CurrencyManager* currencies = MainManager::Instance()->CurrencyManager();
            // No earning is raised on this path, so the display has to be brought to the new
            // balance here, and only if Pay reports that something was paid.
            if (currencies && PayoutLedger::Pay(*currencies, currencyElementId, increasingAmount) > 0) {
                ShowBalance(currencyElementId, true);
            }
        });
}

void CurrencyDropManager::ShowBalance(int32_t currencyElementId, bool incremental) {
    MainManager* registry = MainManager::Instance();
    ::Vorn::Managers::MenuManager* menu = registry ? registry->MenuManager() : nullptr;
    ::Vorn::Managers::CurrencyManager* currencies = registry ? registry->CurrencyManager() : nullptr;
    // Returns quietly where DisplayOf would throw: the balance itself is already settled, and only
    // its picture is missing.
    if (!menu || !menu->gamePanel || !currencies) return;
    Menu::CurrencyUI& display = menu->gamePanel->Display(currencyElementId);
    const int32_t balance = currencies->At(currencyElementId).currencyAmount;
    // A display that is not shown cannot run its count: it takes the number at once.
    if (incremental && display.isActiveAndEnabled()) {
        display.SetCurrencyIncremental(balance);
    } else {
        // A count still running toward an older balance would end on it.
        display.incrementRoutine.Stop();
        display.SetCurrency(balance);
    }
}

void CurrencyDropManager::ShowPayout(const RacePayouts& payouts, const engine::Vec3& from) {
    // One delay runs across all rules, so currencies follow each other: with an interval of 0.1 s,
    // two pieces of one rule start at 0 and 0.1 s and the next rule's first at 0.2 s.
    float delay = 0.0f;
    for (const RacePayouts::Rule& rule : payouts.rules) {
        const int32_t owed = PayoutLedger::Owed(rule.currencyId);
        // Also keeps the clamp below valid, which needs an upper bound of at least 1.
        if (owed <= 0) continue;
        // No piece is empty: 5 pieces for 3 owed become 3 pieces of 1, and a rule with 0 pieces
        // still gives one.
        const int32_t pieces = std::clamp(rule.pieces, 1, owed);
        const auto look = static_cast<::CurrencyDropElement>(rule.look);
        // Owed 10 in 3 pieces gives 4, 3 and 3. The debt is only read here; FlyCurrency pays it as
        // each icon arrives.
        for (int32_t i = 0; i < pieces; ++i) {
            // The first piece carries what does not divide evenly.
            const int32_t amount = owed / pieces + (i == 0 ? owed % pieces : 0);
            const int32_t id = rule.currencyId;
            // The timers hold a pointer to the rules, not a copy, so the payouts object must
            // outlive them.
            const RacePayouts* rules = &payouts;
            engine::Observable::Timer(delay, [this, rules, look, from, amount, id] {
                Drop(*rules, look, from, amount, id, true);
            }).AddTo(*this);
            delay += payouts.pieceInterval;
        }
    }
}

void CurrencyDropManager::Drop(const RacePayouts& payouts, ::CurrencyDropElement look,
                               const engine::Vec3& from, int32_t amount, int32_t currencyElementId,
                               bool payout) {
    engine::GameObject* drop = Pooling().GetObjectById(
        PoolID::CurrencyDropElement, from, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), engine::Vec3(0.0f));
    auto& controller = Required<CurrencyDropElementController>(*drop);
    // Set before the launch, which copies it. Payout drops are launched with flyCurrency true,
    // since the text route has no payout flag and would raise a fresh earning.
    controller.payout = payout;
    controller.GetCurrencyDropElement(look, from, 1.0f, amount, payouts.endDelay, true, currencyElementId,
                                      payouts.jumpPower, payouts.jumpTime);
}

void CurrencyDropManager::CurrencyText(const engine::Vec3& position, int32_t increasingAmount,
                                       int32_t currencyElementId, float targetScale) {
    engine::GameObject* object = Pooling().GetObjectById(PoolID::CurrencyText);
    CurrencyDropText& text = Required<CurrencyDropText>(*object);
    engine::Transform& transform = object->transform();
    transform.SetLocalScale(engine::Vec3(0.0f));
    transform.SetPosition(ScreenPoint(position));
    Menu::CurrencyUI& display = DisplayOf(currencyElementId);
    text.TargetText.Checked().SetText(fmt::format("+{}", increasingAmount));
    transform.SetParent(&display.transform(), true);
    engine::Ref<engine::GameObject> popping(object);
    // Grows for 0.5 s, overshooting its size, then credits the amount, holds for 0.1 s and shrinks
    // for 0.3 s, so the text is gone after about 0.9 s.
    engine::DOScale(transform, engine::Vec3(targetScale), kTextGrowSeconds)
        .SetEase(engine::Ease::OutBack, kTextOvershoot)
        .OnComplete([popping, currencyElementId, increasingAmount] {
            Events::EventRunner::EarnCurrency(currencyElementId, increasingAmount, false);
            engine::DOScale(popping.Checked().transform(), engine::Vec3(0.0f), kTextShrinkSeconds)
                .SetEase(engine::Ease::InSine)
                .SetDelay(kTextHoldSeconds)
                .OnComplete([popping] {
                    // The object may be gone by the time the shrink ends; the amount has been
                    // credited already, so there is nothing left to do for it.
                    if (engine::GameObject* done = popping.Get()) done->SetActive(false);
                });
        });
}

}  // namespace Vorn::Managers
