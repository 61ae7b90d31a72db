// The pooled copies, each registered under its pool name so that copies made on demand find it. The
// currency pieces are user-interface objects that the drops move onto the screen; the effects have no
// look of their own yet.
#include <string>

#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "game/content/content.h"
#include "game/currency/currency_drop_element.h"
#include "game/currency/currency_drop_element_controller.h"
#include "game/currency/currency_drop_text.h"
#include "game/pooling/pool_element.h"
#include "game/pooling/pool_ids.h"

namespace game::content {

namespace {

using Vorn::Managers::Pool::PoolElement;

constexpr float kIconSize = 56.0f;

engine::RectTransform& Centred(engine::GameObject& object, engine::Vec2 size) {
    auto& rect = engine::RectTransform::Of(object);
    rect.SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
    rect.SetPivot(engine::Vec2(0.5f));
    rect.SetSizeDelta(size);
    return rect;
}

void BuildFlyingCurrency(engine::GameObject& root) {
    Centred(root, engine::Vec2(kIconSize));
    auto& icon = root.AddComponent<engine::Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    root.AddComponent<PoolElement>();
}

void BuildCurrencyText(engine::GameObject& root) {
    Centred(root, engine::Vec2(240.0f, 80.0f));
    auto& text = root.AddComponent<engine::Text>();
    text.SetFontSize(56);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    root.AddComponent<Vorn::Managers::CurrencyDropText>().TargetText = &text;
    root.AddComponent<PoolElement>();
}

void BuildCurrencyDropElement(engine::GameObject& root) {
    auto& controller = root.AddComponent<Vorn::Managers::CurrencyDropElementController>();
    for (const char* look : {"Dollar", "Diamond", "Coin"}) {
        engine::GameObject& object = root.CreateChild(look);
        object.SetActive(false);
        controller.dropElements.emplace_back(&object);
    }
    root.AddComponent<PoolElement>();
}

void RegisterBare(PoolID id) {
    engine::Templates::Register(std::string(PoolIdName(id)),
                                [](engine::GameObject& root) { root.AddComponent<PoolElement>(); });
}

}  // namespace

void RegisterPoolTemplates() {
    engine::Templates::Register(std::string(PoolIdName(PoolID::Currency)), BuildFlyingCurrency);
    engine::Templates::Register(std::string(PoolIdName(PoolID::CurrencyDropElement)),
                                BuildCurrencyDropElement);
    engine::Templates::Register(std::string(PoolIdName(PoolID::CurrencyText)), BuildCurrencyText);
    for (PoolID id : {PoolID::CarFrictionVFX, PoolID::NitroCollectBlue, PoolID::NitroCollectOrange})
        RegisterBare(id);
}

}  // namespace game::content
