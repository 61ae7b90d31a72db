#include "game/ui/race_menu_parts.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/input/floating_joystick.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/core/main_manager.h"
#include "game/input/joystick.h"
#include "game/input/steering_joystick.h"
#include "game/ui/canvas_parts.h"
#include "game/ui/menu_manager.h"
#include "game/ui/orientation_layout.h"
#include "game/ui/placement_panel.h"

namespace Vorn::Managers::Menu {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr int kDrivers = 7;
// The knob's reach in canvas units: about a thumb's sideways swing on a phone.
constexpr float kSteeringRadius = 120.0f;
const Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
const Color kTable{0.08f, 0.1f, 0.18f, 0.92f};
const Color kGold{1.0f, 0.78f, 0.2f, 1.0f};
const Color kSlate{0.36f, 0.4f, 0.5f, 1.0f};
const Color kInk{0.08f, 0.08f, 0.12f, 1.0f};

// The table: 600 units high. On a portrait phone it sits between the win panel's level text and its
// button; on a landscape screen to the left of the win panel's centre column.
constexpr float kTableHeight = 600.0f;
constexpr float kRibbonTop = 12.0f;
constexpr float kRibbonHeight = 60.0f;
constexpr float kFirstRowTop = 84.0f;
constexpr float kRowPitch = 72.0f;
constexpr float kRowHeight = 64.0f;
constexpr float kSidePadding = 16.0f;
// The row's share for the name; the time takes the rest. "7.Zephyr" and "00.47.98" both fit the
// narrow landscape table.
constexpr float kNameShare = 0.55f;

// A strip across the parent, `top` units below its upper edge.
GameObject& Strip(GameObject& parent, const std::string& name, float top, float height) {
    GameObject& strip = engine::CreateUIChild(parent, name);
    engine::RectTransform& rect = engine::RectTransform::Of(strip);
    rect.SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    rect.SetPivot(Vec2(0.5f, 1.0f));
    rect.SetAnchoredPosition(Vec2(0.0f, -top));
    rect.SetSizeDelta(Vec2(-2.0f * kSidePadding, height));
    return strip;
}

// A text over a horizontal share of its parent, from `from` to `to` (0..1), inset by `inset`.
engine::Text& Column(GameObject& parent, const std::string& name, float from, float to, float inset,
                     engine::TextAnchor alignment) {
    engine::Text& text = Label(parent, name, "", 40, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    engine::RectTransform& rect = engine::RectTransform::Of(text.gameObject());
    rect.SetAnchors(Vec2(from, 0.0f), Vec2(to, 1.0f));
    rect.SetOffsetMin(Vec2(inset, 0.0f));
    rect.SetOffsetMax(Vec2(-inset, 0.0f));
    text.SetAlignment(alignment);
    return text;
}

GameObject& Ribbon(GameObject& table, const std::string& name, const std::string& caption,
                   const Color& color) {
    GameObject& ribbon = Strip(table, name, kRibbonTop, kRibbonHeight);
    Picture(ribbon, "panel", color, false);
    Label(ribbon, "Caption", caption, 44, Vec2(0.5f), Vec2(0.0f), Vec2(600.0f, kRibbonHeight)).SetColor(kInk);
    return ribbon;
}

}  // namespace

InputSystem::Joystick& BuildSteeringControls(GameObject& root, MenuManager& menu) {
    // The input manager switches the area's touches on when it starts the control.
    GameObject& area = engine::CreateUIChild(root, "InputArea");
    Stretch(area);
    Picture(area, "white", kClear, false);
    auto& joystick = area.AddComponent<InputSystem::Joystick>();
    joystick.showGraphics = false;
    GameObject& background = engine::CreateUIChild(area, "Background");
    Place(background, Vec2(0.5f), Vec2(0.0f), Vec2(2.0f * joystick.handlerRange));
    joystick.background = &background.AddComponent<engine::CanvasGroup>();
    Picture(background, "circle", Color{1.0f, 1.0f, 1.0f, 0.25f}, false);
    GameObject& handler = engine::CreateUIChild(background, "Handler");
    Place(handler, Vec2(0.5f), Vec2(0.0f), Vec2(joystick.handlerRange));
    Picture(handler, "knob", Color::white(), false);
    joystick.handler = &handler.transform();

    GameObject& steeringObject = engine::CreateUIChild(root, "SteeringJoystick");
    Stretch(steeringObject);
    auto& steering = steeringObject.AddComponent<SteeringJoystick>();
    steering.canvasHandleRadius = kSteeringRadius;
    steering.SetAxes(engine::JoystickAxes::Horizontal);
    GameObject& base = engine::CreateUIChild(steeringObject, "Base");
    Place(base, Vec2(0.5f), Vec2(0.0f), Vec2(2.0f * kSteeringRadius + 60.0f));
    Picture(base, "circle", Color{1.0f, 1.0f, 1.0f, 0.22f}, false);
    GameObject& knob = engine::CreateUIChild(base, "Knob");
    Place(knob, Vec2(0.5f), Vec2(0.0f), Vec2(130.0f));
    Picture(knob, "knob", Color{1.0f, 1.0f, 1.0f, 0.85f}, false);
    base.SetActive(false);
    steering.baseGraphic = &base;
    steering.knobGraphic = &knob.transform();
    // The level's first press on the joystick starts the race; the chapter map has no race to start.
    (void)steering.onFirstPress.Connect([](Vec2) {
        MainManager* registry = MainManager::Instance();
        if (!registry || registry->loadType != LoadType::Level) return;
        if (GameManager* game = registry->GameManager()) game->StartGame();
    });
    menu.SteeringJoystick = &steering;
    return joystick;
}

void BuildPlacementTable(::PlacementPanel& panel, GameObject& content) {
    GameObject& table = engine::CreateUIChild(content, "Table");
    auto& layout = table.AddComponent<OrientationLayout>();
    layout.portrait = {Vec2(0.5f), Vec2(0.0f, -130.0f), Vec2(880.0f, kTableHeight)};
    layout.landscape = {Vec2(0.0f, 0.5f), Vec2(40.0f + 280.0f, 0.0f), Vec2(560.0f, kTableHeight)};
    layout.Apply();
    Picture(table, "panel", kTable, false);

    GameObject& win = Ribbon(table, "WinObject", "PODIUM!", kGold);
    GameObject& lose = Ribbon(table, "LoseObject", "TRY AGAIN", kSlate);
    win.SetActive(false);
    lose.SetActive(false);
    panel.WinObject.push_back(&win);
    panel.LoseObject.push_back(&lose);

    for (int i = 0; i < kDrivers; ++i) {
        GameObject& row =
            Strip(table, "Row" + std::to_string(i), kFirstRowTop + kRowPitch * float(i), kRowHeight);
        Picture(row, "white", Color{1.0f, 1.0f, 1.0f, i % 2 == 0 ? 0.06f : 0.0f}, false);
        auto& rank = row.AddComponent<PlacementRankPanel>();
        rank.Name = &Column(row, "Name", 0.0f, kNameShare, 20.0f, engine::TextAnchor::MiddleLeft);
        rank.Time = &Column(row, "Time", kNameShare, 1.0f, 20.0f, engine::TextAnchor::MiddleRight);
        panel.PlacementRankPanels.push_back(&rank);
    }
    for (const char* name : kRacerNicknames) panel.Names.emplace_back(name);
}

}  // namespace Vorn::Managers::Menu
