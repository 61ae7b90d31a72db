#include "game/currency/currency_drop_manager.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/sched/easing.h"
#include "engine/sched/transform_tweens.h"
#include "engine/ui/image.h"
#include "game/core/main_manager.h"
#include "game/currency/currency_drop_element_controller.h"
#include "game/currency/currency_drop_text.h"
#include "game/currency/currency_ui.h"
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
    Required<CurrencyDropElementController>(*drop).GetCurrencyDropElement(
        currencyDropElement, startPosition, targetScale, increasingAmount, currencyEndDelay, flyCurrency,
        currencyElementId, jumpPower, jumpTime);
}

void CurrencyDropManager::FlyCurrency(const engine::Vec3& flyPosition, int32_t increasingAmount,
                                      int32_t currencyElementId) {
    engine::GameObject* icon = Pooling().GetObjectById(PoolID::Currency);
    engine::Image& image = Required<engine::Image>(*icon);
    icon->transform().SetPosition(ScreenPoint(flyPosition));
    Menu::CurrencyUI& display = DisplayOf(currencyElementId);
    image.SetSprite(display.currencyImage.Checked().sprite());
    icon->transform().SetParent(&display.transform(), true);
    engine::Ref<engine::GameObject> flying(icon);
    engine::DOLocalMove(icon->transform(), display.flyCurrencyTargetTransform.Checked().localPosition(),
                        kFlySeconds)
        .OnComplete([flying, currencyElementId, increasingAmount] {
            flying.Checked().SetActive(false);
            Events::EventRunner::EarnCurrency(currencyElementId, increasingAmount, false);
        });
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
    engine::DOScale(transform, engine::Vec3(targetScale), kTextGrowSeconds)
        .SetEase(engine::Ease::OutBack, kTextOvershoot)
        .OnComplete([popping, currencyElementId, increasingAmount] {
            Events::EventRunner::EarnCurrency(currencyElementId, increasingAmount, false);
            engine::DOScale(popping.Checked().transform(), engine::Vec3(0.0f), kTextShrinkSeconds)
                .SetEase(engine::Ease::InSine)
                .SetDelay(kTextHoldSeconds)
                .OnComplete([popping] {
                    if (engine::GameObject* done = popping.Get()) done->SetActive(false);
                });
        });
}

}  // namespace Vorn::Managers
