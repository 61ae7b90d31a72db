#include "game/content/race_display.h"

#include <memory>

#include "engine/core/math/gradient.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/canvas_parts.h"
#include "game/ui/nos_fill_progress.h"
#include "game/ui/player_race_info_ui.h"
#include "game/ui/safe_area.h"

namespace game::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Vorn::Managers::Menu::Label;
using Vorn::Managers::Menu::Picture;
using Vorn::Managers::Menu::Place;
using Vorn::Managers::Menu::Stretch;

constexpr float kFadeSeconds = 0.4f;
const Color kAccent{1.0f, 0.62f, 0.1f, 1.0f};
const Color kCaption{1.0f, 1.0f, 1.0f, 0.7f};
const Color kGaugeBack{0.08f, 0.1f, 0.18f, 0.75f};

const Color kBacking{0.04f, 0.05f, 0.1f, 0.55f};

// The menu canvas's game panel holds the top of the screen (level number, currencies, settings): the
// display's top row starts below it, the place at the left under the currencies, the level label and
// the progress in the middle.
constexpr float kTopRow = -300.0f;
// The speed and the NOS gauge stand at the bottom right, clear of the bottom centre where the thumb
// drags the joystick.
constexpr Vec2 kReadingBox(280.0f, 200.0f);
constexpr float kRightX = -40.0f - kReadingBox.x * 0.5f;
constexpr float kSpeedY = 330.0f;
constexpr float kGaugeY = 120.0f;
constexpr float kGaugeWidth = 420.0f;

// A big number with a small caption under it, on a dark translucent backing so that it reads over
// any scenery.
engine::Text& Reading(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                      Vec2 offset) {
    GameObject& backing = engine::CreateUIChild(parent, name + "Backing");
    Place(backing, anchor, offset, kReadingBox);
    Picture(backing, "panel", kBacking, false);
    engine::Text& value = Label(parent, name, "0", 110, anchor, offset + Vec2(0.0f, 22.0f), Vec2(270.0f, 140.0f));
    Label(parent, name + "Caption", caption, 40, anchor, offset + Vec2(0.0f, -68.0f), Vec2(270.0f, 56.0f))
        .SetColor(kCaption);
    return value;
}

NosFillProgress& NosGauge(GameObject& parent) {
    GameObject& back = engine::CreateUIChild(parent, "NosGauge");
    Place(back, Vec2(1.0f, 0.0f), Vec2(kRightX - (kGaugeWidth - kReadingBox.x) * 0.5f, kGaugeY),
          Vec2(kGaugeWidth, 56.0f));
    Picture(back, "panel", kGaugeBack, false);
    Label(parent, "NosCaption", "NOS", 40, Vec2(1.0f, 0.0f),
          Vec2(kRightX - (kGaugeWidth - kReadingBox.x) * 0.5f, kGaugeY + 62.0f), Vec2(kGaugeWidth, 56.0f))
        .SetColor(kCaption);
    GameObject& fill = engine::CreateUIChild(back, "Fill");
    Stretch(fill);
    engine::Image& image = Picture(fill, "white", Color::white(), false);
    image.SetType(engine::ImageType::Filled);
    image.SetFillMethod(engine::FillMethod::Horizontal);
    image.SetFillAmount(0.0f);
    auto& gauge = back.AddComponent<NosFillProgress>();
    gauge.fillImage = &image;
    // Cool blue while nearly empty, hot orange when full; the glow brightens with the reserve.
    gauge.gradient = engine::Gradient(Color{0.25f, 0.55f, 1.0f, 1.0f}, Color{1.0f, 0.45f, 0.1f, 1.0f});
    gauge.gradientEmission = engine::Gradient(Color{0.0f, 0.1f, 0.3f, 1.0f}, Color{1.0f, 0.85f, 0.4f, 1.0f});
    gauge.material = std::make_shared<engine::Material>("NosGauge", Color::white());
    image.SetMaterial(gauge.material);
    return gauge;
}

}  // namespace

GameObject& BuildRaceDisplay(GameObject& levelRoot) {
    GameObject& object = engine::CreateUIChild(levelRoot, "RaceDisplay");
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kRaceDisplaySortingOrder);
    object.AddComponent<engine::CanvasScaler>();
    auto& group = object.AddComponent<engine::CanvasGroup>();
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    auto& display = object.AddComponent<PlayerRaceInfoUI>();
    display.appearTime = kFadeSeconds;
    display.disappearTime = kFadeSeconds;

    GameObject& content = engine::CreateUIChild(object, "SafeArea");
    Stretch(content);
    content.AddComponent<SafeArea>();
    display.levelText = &Label(content, "LevelText", "TUTORIAL", 52, Vec2(0.5f, 1.0f), Vec2(0.0f, kTopRow),
                               Vec2(460.0f, 80.0f));
    display.levelText->SetColor(kAccent);
    display.progressText = &Label(content, "ProgressText", "0%", 72, Vec2(0.5f, 1.0f),
                                  Vec2(0.0f, kTopRow - 90.0f), Vec2(400.0f, 100.0f));
    display.speedText = &Reading(content, "SpeedText", "SPEED", Vec2(1.0f, 0.0f), Vec2(kRightX, kSpeedY));
    display.placementText = &Reading(content, "PlacementText", "PLACE", Vec2(0.0f, 1.0f),
                                     Vec2(40.0f + kReadingBox.x * 0.5f, kTopRow - 40.0f));
    display.placementText->SetText("7th");
    display.nosProgress = &NosGauge(content);
    return object;
}

}  // namespace game::content
