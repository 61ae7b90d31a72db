// The pooled copies, each registered under its pool name so that copies made on demand find it. The
// currency pieces are user-interface objects that the drops move onto the screen; the effects are the
// race's sparks and NOS bursts.
#include <string>

#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "game/content/content.h"
#include "game/content/currency_drop_looks.h"
#include "game/content/effect_templates.h"
#include "game/currency/currency_drop_element.h"
#include "game/currency/currency_drop_element_controller.h"
#include "game/currency/currency_drop_text.h"
#include "game/pooling/pool_element.h"
#include "game/pooling/pool_ids.h"
#include "game/vehicle/particle_group.h"
#include "game/pooling/return_when_stopped.h"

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
        BuildDropLook(object, static_cast<CurrencyDropElement>(controller.dropElements.size()));
        object.SetActive(false);
        controller.dropElements.emplace_back(&object);
    }
    root.AddComponent<PoolElement>();
}

// The contact that holds the sparks also lets them go.
void BuildCarFriction(engine::GameObject& root) {
    BuildSparkEffect(root);
    // The contact that plays the sparks finds their systems ready.
    root.AddComponent<ParticleGroup>();
    root.AddComponent<PoolElement>();
}

// A burst plays once per request and comes back by itself when it is done.
template <int R, int G, int B>
void BuildNitroCollect(engine::GameObject& root) {
    BuildNitroBurst(root, engine::Color(R / 255.0f, G / 255.0f, B / 255.0f, 1.0f));
    root.AddComponent<Vorn::Managers::Pool::ReturnWhenStopped>();
    root.AddComponent<PoolElement>();
}

}  // namespace

void RegisterPoolTemplates() {
    engine::Templates::Register(std::string(PoolIdName(PoolID::Currency)), BuildFlyingCurrency);
    engine::Templates::Register(std::string(PoolIdName(PoolID::CurrencyDropElement)),
                                BuildCurrencyDropElement);
    engine::Templates::Register(std::string(PoolIdName(PoolID::CurrencyText)), BuildCurrencyText);
    engine::Templates::Register(std::string(PoolIdName(PoolID::CarFrictionVFX)), BuildCarFriction);
    engine::Templates::Register(std::string(PoolIdName(PoolID::NitroCollectBlue)),
                                BuildNitroCollect<60, 160, 255>);
    engine::Templates::Register(std::string(PoolIdName(PoolID::NitroCollectOrange)),
                                BuildNitroCollect<255, 140, 30>);
}

}  // namespace game::content
