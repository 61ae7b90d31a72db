// The currency display the game panel makes per currency: the icon on the left, the number beside it,
// both under the node that punches, and the point flying icons land on, over the icon.
#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "game/currency/currency_ui.h"

namespace game::content {

namespace {

// Amounts are numbers that matter: at least 28 pixels tall on a 540 x 960 phone, in bold.
constexpr float kDisplayWidth = 320.0f;
constexpr float kDisplayHeight = 72.0f;
constexpr float kIconSize = 64.0f;
// The icon's centre, from the display's centre.
constexpr engine::Vec2 kIconCentre(-kDisplayWidth * 0.5f + kIconSize * 0.5f + 4.0f, 0.0f);

engine::RectTransform& Centred(engine::GameObject& object, engine::Vec2 position, engine::Vec2 size) {
    auto& rect = engine::RectTransform::Of(object);
    rect.SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
    rect.SetPivot(engine::Vec2(0.5f));
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

void BuildCurrencyUI(engine::GameObject& root) {
    Centred(root, engine::Vec2(0.0f), engine::Vec2(kDisplayWidth, kDisplayHeight));

    engine::GameObject& punch = engine::CreateUIChild(root, "Punch");
    engine::RectTransform::Of(punch).StretchToParent();

    engine::GameObject& iconObject = engine::CreateUIChild(punch, "Icon");
    Centred(iconObject, kIconCentre, engine::Vec2(kIconSize));
    auto& icon = iconObject.AddComponent<engine::Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);

    engine::GameObject& amountObject = engine::CreateUIChild(punch, "Amount");
    const float textWidth = kDisplayWidth - kIconSize - 16.0f;
    Centred(amountObject, engine::Vec2(kDisplayWidth * 0.5f - textWidth * 0.5f - 4.0f, 0.0f),
            engine::Vec2(textWidth, kDisplayHeight));
    auto& amount = amountObject.AddComponent<engine::Text>();
    amount.SetFontSize(56);
    amount.SetFontStyle(engine::FontStyle::Bold);
    amount.SetAlignment(engine::TextAnchor::MiddleLeft);
    amount.SetRaycastTarget(false);

    engine::GameObject& target = engine::CreateUIChild(root, "FlyTarget");
    Centred(target, kIconCentre, engine::Vec2(kIconSize));

    auto& display = root.AddComponent<Vorn::Managers::Menu::CurrencyUI>();
    display.currencyAmountText = &amount;
    display.currencyImage = &icon;
    display.flyCurrencyTargetTransform = &target.transform();
    display.punchAnimationParent = &punch.transform();
    amount.SetText("0");
}

}  // namespace

void RegisterCurrencyTemplates() { engine::Templates::Register("CurrencyUI", BuildCurrencyUI); }

}  // namespace game::content
