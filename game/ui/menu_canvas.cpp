/*
 * Builds the whole menu canvas in code: a root with the menu manager, the steering controls, then
 * one full-screen panel after another. Small helpers make the repeated pieces, and each panel
 * builder fills in its component's references and, for most panels, stores the panel in the menu
 * manager. Creation order is drawing order, so it matters as much as the positions. Links between
 * panels are made at the end of BuildMenuCanvas, once both sides exist.
 */
#include "game/ui/menu_canvas.h"

#include <array>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "engine/ui/text.h"
#include "game/core/input_manager.h"
#include "game/currency/garage_catalog.h"
#include "game/input/joystick.h"
#include "game/ui/canvas_parts.h"
#include "game/ui/game_panel.h"
#include "game/ui/garage_panel.h"
#include "game/ui/iris_graphic.h"
#include "game/ui/loading_backgrounds.h"
#include "game/ui/loading_panel.h"
#include "game/ui/looney_toons_script.h"
#include "game/ui/menu_manager.h"
#include "game/ui/panel_animator.h"
#include "game/ui/pause_control.h"
#include "game/ui/placement_panel.h"
#include "game/ui/race_menu_parts.h"
#include "game/ui/result_panels.h"
#include "game/ui/safe_area.h"
#include "game/ui/settings_panel.h"
#include "game/ui/tutorial_panel.h"
#include "game/ui/vorn_button.h"
#include "game/ui/vorn_toggle.h"

namespace Vorn::Managers::Menu {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

constexpr float kFadeSeconds = 0.25f;
// Canvas units are reference pixels; on a 1080-wide phone of about 420 dpi, 48 dp is about 126 of them.
constexpr float kSmallButton = 160.0f;
// The alpha of 0.78 lets some of the scene show through behind a window.
const Color kDim{0.02f, 0.03f, 0.08f, 0.78f};
const Color kWindow{0.12f, 0.14f, 0.22f, 1.0f};
const Color kAccent{1.0f, 0.62f, 0.1f, 1.0f};
const Color kGo{0.2f, 0.78f, 0.35f, 1.0f};

// A panel: full screen, hidden, with its canvas group; its touchable parts go into the returned
// safe-area region.
template <class T>
T& Panel(GameObject& parent, const std::string& name, GameObject*& content, bool shownAtBoot = false) {
    // T needs the members appearTime and disappearTime. The safe-area region is created before the
    // caller adds anything, so it starts as child 0 of the panel; callers that add a backdrop
    // afterwards must reorder the two.
    GameObject& object = engine::CreateUIChild(parent, name);
    Stretch(object);
    auto& group = object.AddComponent<engine::CanvasGroup>();
    // Alpha, interaction and raycasts are set together: a group at alpha 0 that still blocked
    // raycasts would swallow touches without being seen.
    group.SetAlpha(shownAtBoot ? 1.0f : 0.0f);
    group.SetInteractable(shownAtBoot);
    group.SetBlocksRaycasts(shownAtBoot);
    T& panel = object.AddComponent<T>();
    panel.appearTime = kFadeSeconds;
    panel.disappearTime = kFadeSeconds;
    content = &engine::CreateUIChild(object, "SafeArea");
    Stretch(*content);
    content->AddComponent<SafeArea>();
    object.SetActive(shownAtBoot);
    return panel;
}

// The dim hangs on the panel itself and not on its safe area, so it also reaches the screen's
// edges outside that region. It is added as the last child and would cover the content until the
// caller moves the content to index 1.
void Dim(GameObject& panel) {
    Picture(Stretch(engine::CreateUIChild(panel, "Dim")).gameObject(), "white", kDim, true);
}

// A button with the framework's punch; `T::*action` runs on a click.
template <class T>
engine::Button& PushButton(GameObject& parent, const std::string& name, const std::string& caption,
                           Vec2 anchor, Vec2 offset, Vec2 size, const Color& color, T& receiver,
                           void (T::*action)()) {
    GameObject& object = engine::CreateUIChild(parent, name);
    Place(object, anchor, offset, size);
    Picture(object, "panel", color, true);
    auto& button = object.AddComponent<engine::Button>();
    auto& punch = object.AddComponent<VornButton>();
    // The receiver is passed by address, so it must be an object that lasts as long as the button,
    // such as a component, and not a local. The action is registered ahead of the punch.
    button.onClick.AddListener(engine::Callback<void()>(&receiver, action));
    button.onClick.AddListener(engine::Callback<void()>(&punch, &VornButton::OnClick));
    // An empty caption creates no label at all; the garage rows use this to put two texts of their
    // own on the button.
    if (!caption.empty()) Label(object, "Caption", caption, 64, Vec2(0.5f), Vec2(0.0f), size);
    return button;
}

// Builds two groups that share the panel: the level's texts, on at first, and the chapter map's
// title and buttons, off at first. Currencies and the settings button lie outside both, so
// switching a group does not affect them.
void BuildGamePanel(GameObject& root, MenuManager& menu) {
    GameObject* content = nullptr;
    auto& panel = Panel<GamePanel>(root, "GamePanel", content);
    // The race itself is played by touching the screen: nothing of this panel but its button takes touches.
    GameObject& levelGroup = engine::CreateUIChild(*content, "LevelObjects");
    Stretch(levelGroup);
    panel.levelText = &Label(levelGroup, "LevelText", "Level 1", 72, Vec2(0.5f, 1.0f), Vec2(0.0f, -110.0f),
                             Vec2(600.0f, 120.0f));
    panel.nextLevelText = &Label(levelGroup, "NextLevelText", "2", 48, Vec2(0.5f, 1.0f), Vec2(0.0f, -200.0f),
                                 Vec2(300.0f, 70.0f));
    panel.LevelObjects.push_back(&levelGroup);
    // The panel puts one display per currency here at boot, in the top left corner.
    GameObject& currencies = engine::CreateUIChild(*content, "Currencies");
    Place(currencies, Vec2(0.0f, 1.0f), Vec2(200.0f, -80.0f), Vec2(320.0f, 72.0f));
    panel.currencyParent = &currencies.transform();
    GameObject& mapGroup = engine::CreateUIChild(*content, "MapSceneObjects");
    Stretch(mapGroup);
    Label(mapGroup, "MapTitle", "Chapters", 72, Vec2(0.5f, 1.0f), Vec2(0.0f, -110.0f), Vec2(600.0f, 120.0f));
    // The next race starts from the map: back to levels, through the loading screen.
    PushButton(mapGroup, "PlayButton", "Play", Vec2(0.5f, 0.0f), Vec2(0.0f, 360.0f), Vec2(600.0f, 180.0f),
               kGo, menu, &MenuManager::Restart);
    // BuildMenuCanvas takes the front entry of this list as the parent of the garage button, so
    // this group must stay first.
    panel.MapSceneObjects.push_back(&mapGroup);
    mapGroup.SetActive(false);
    // Opened by the settings panel, which is built later: connected in BuildMenuCanvas.
    GameObject& settings = engine::CreateUIChild(*content, "SettingsButton");
    // The centre sits half a button plus a margin from the corner: -40 - 80 = -120 on both axes,
    // which leaves 40 units free at the top and right.
    Place(settings, Vec2(1.0f, 1.0f), Vec2(-40.0f - kSmallButton / 2, -40.0f - kSmallButton / 2),
          Vec2(kSmallButton));
    Picture(settings, "gear", Color::white(), true);
    settings.AddComponent<engine::Button>();
    settings.AddComponent<VornButton>();
    panel.settingsButton = &settings;
    menu.gamePanel = &panel;
}

void BuildTutorialPanel(GameObject& root, MenuManager& menu) {
    GameObject* content = nullptr;
    auto& panel = Panel<TutorialPanel>(root, "TutorialPanel", content);
    // The pages are pushed in this order, so an index into tutorialPanels is also an index into
    // this table; reordering the hints changes which page an index shows.
    static constexpr std::array<const char*, 5> kHints{"Tap to play", "Hold to drive", "Swipe to steer",
                                                       "Hold and swerve", "Hold and slide sideways"};
    for (size_t i = 0; i < kHints.size(); ++i) {
        engine::Text& page = Label(*content, "Page" + std::to_string(i), kHints[i], 64, Vec2(0.5f, 0.3f),
                                   Vec2(0.0f), Vec2(900.0f, 140.0f));
        page.gameObject().SetActive(false);
        panel.tutorialPanels.push_back(&page.gameObject());
    }
    menu.tutorialPanel = &panel;
}

// Builds one labelled toggle row at height `y` of the window. The label spans x from -370 to 50
// and the track from 110 to 350, so a longer caption has 60 units before it meets the track.
VornToggle& Switch(GameObject& parent, const std::string& name, const std::string& caption, float y) {
    Label(parent, name + "Label", caption, 56, Vec2(0.5f, 0.5f), Vec2(-160.0f, y), Vec2(420.0f, 120.0f))
        .SetAlignment(engine::TextAnchor::MiddleLeft);
    GameObject& track = engine::CreateUIChild(parent, name + "Toggle");
    Place(track, Vec2(0.5f, 0.5f), Vec2(230.0f, y), Vec2(240.0f, 120.0f));
    Picture(track, "panel", Color{0.3f, 0.33f, 0.42f, 1.0f}, true);
    auto& toggle = track.AddComponent<VornToggle>();
    GameObject& knob = engine::CreateUIChild(track, "Knob");
    // The knob starts at the same place as disablePosition below; keep the two equal. With a track
    // 240 wide and a knob 100 wide, an offset of 60 leaves 10 units between the knob and the
    // track's end.
    Place(knob, Vec2(0.5f), Vec2(-60.0f, 0.0f), Vec2(100.0f));
    toggle.icon = &Picture(knob, "knob", Color::white(), false);
    toggle.activeSprite = engine::BuiltinSprites::Get("knob");
    toggle.passiveSprite = engine::BuiltinSprites::Get("circle");
    toggle.disablePosition = Vec2(-60.0f, 0.0f);
    toggle.enabledPosition = Vec2(60.0f, 0.0f);
    return toggle;
}

void BuildSettingsPanel(GameObject& root, MenuManager& menu) {
    GameObject* content = nullptr;
    auto& panel = Panel<SettingsPanel>(root, "SettingsPanel", content);
    // The dim behind the window takes the touches that would reach the paused race.
    Dim(panel.gameObject());
    // Child 0 is the safe area and child 1 the dim at this point. Moving the content to 1 pushes
    // the dim down to 0, behind the window; without it the dim would cover the window and take its
    // touches.
    content->SetSiblingIndex(1);
    GameObject& window = engine::CreateUIChild(*content, "Window");
    Place(window, Vec2(0.5f), Vec2(0.0f), Vec2(900.0f, 1200.0f));
    Picture(window, "panel", kWindow, true);
    panel.animator = &window.AddComponent<PanelAnimator>();
    Label(window, "Title", "Settings", 80, Vec2(0.5f, 1.0f), Vec2(0.0f, -110.0f), Vec2(700.0f, 130.0f));
    PushButton(window, "CloseButton", "X", Vec2(1.0f, 1.0f), Vec2(-100.0f, -100.0f), Vec2(kSmallButton),
               Color{0.85f, 0.25f, 0.25f, 1.0f}, panel, &SettingsPanel::Exit);
    // The rows are 170 units apart and 120 high, which leaves gaps of 50; a further row would
    // belong at -210, and the Restart button's place has to be checked against it.
    panel.soundToggle = &Switch(window, "Sound", "Sound", 300.0f);
    panel.musicToggle = &Switch(window, "Music", "Music", 130.0f);
    panel.vibToggle = &Switch(window, "Vibration", "Vibration", -40.0f);
    PushButton(window, "RestartButton", "Restart", Vec2(0.5f, 0.0f), Vec2(0.0f, 330.0f), Vec2(600.0f, 170.0f),
               kAccent, panel, &SettingsPanel::Restart);
    PushButton(window, "PrivacyButton", "Privacy", Vec2(0.5f, 0.0f), Vec2(-190.0f, 130.0f),
               Vec2(340.0f, 140.0f), Color{0.3f, 0.33f, 0.42f, 1.0f}, panel, &SettingsPanel::Privacy);
    PushButton(window, "RatingButton", "Rate us", Vec2(0.5f, 0.0f), Vec2(190.0f, 130.0f),
               Vec2(340.0f, 140.0f), Color{0.3f, 0.33f, 0.42f, 1.0f}, panel, &SettingsPanel::Rating);
    menu.settingsPanel = &panel;
}

// Shared layout of the two end-of-race panels. T needs a levelText member and a parameterless
// action for its one button. The caller stores the returned panel in the menu manager.
template <class T>
T& ResultPanel(GameObject& root, const std::string& name, const std::string& title,
               const std::string& caption, const Color& color, void (T::*action)()) {
    GameObject* content = nullptr;
    auto& panel = Panel<T>(root, name, content);
    Dim(panel.gameObject());
    content->SetSiblingIndex(1);
    Label(*content, "Title", title, 110, Vec2(0.5f, 0.5f), Vec2(0.0f, 420.0f), Vec2(960.0f, 180.0f));
    panel.levelText = &Label(*content, "LevelText", "Level 1", 72, Vec2(0.5f, 0.5f), Vec2(0.0f, 250.0f),
                             Vec2(700.0f, 120.0f));
    // The object's name hangs on the exact panel name: "WinPanel" gives "NextButton", any other
    // gives "RestartButton".
    PushButton(*content, name == "WinPanel" ? "NextButton" : "RestartButton", caption, Vec2(0.5f, 0.0f),
               Vec2(0.0f, 420.0f), Vec2(640.0f, 200.0f), color, panel, action);
    return panel;
}

void BuildLoadingPanel(GameObject& root, MenuManager& menu) {
    GameObject* content = nullptr;
    // Covers the screen from the boot on, until its first fill ends.
    auto& panel = Panel<LoadingPanel>(root, "LoadingPanel", content, true);
    // A child of the panel and not of the safe area, so the picture fills the screen to its edges;
    // index 0 then puts it behind the title and the bar.
    GameObject& background = engine::CreateUIChild(panel.gameObject(), "Background");
    Stretch(background);
    background.SetSiblingIndex(0);
    panel.BgImage = &Picture(background, "white", Color::white(), true);
    // FillBar throws on an empty list, so this must be filled before the panel is initialised. The
    // plain white picture above only stands in until FillBar picks a sprite.
    panel.BgSprites = LoadingBackgrounds();
    Label(*content, "Title", "Vellox", 140, Vec2(0.5f, 0.6f), Vec2(0.0f), Vec2(900.0f, 220.0f));
    GameObject& bar = engine::CreateUIChild(*content, "ProgressBack");
    Place(bar, Vec2(0.5f, 0.0f), Vec2(0.0f, 260.0f), Vec2(800.0f, 48.0f));
    Picture(bar, "panel", Color{0.25f, 0.27f, 0.35f, 1.0f}, false);
    GameObject& fill = engine::CreateUIChild(bar, "Progress");
    Stretch(fill);
    engine::Image& progress = Picture(fill, "white", kAccent, false);
    // The fill stretches over the whole bar, and its visible part is set by the fill amount alone.
    // That is the value FillBar animates from 0 to 1, so the image has to be of the filled type.
    progress.SetType(engine::ImageType::Filled);
    progress.SetFillMethod(engine::FillMethod::Horizontal);
    progress.SetFillAmount(0.0f);
    panel.ProgressImage = &progress;
    GameObject& iris = engine::CreateUIChild(panel.gameObject(), "Iris");
    // Wider than the reference screen's diagonal (2203 units): open, it draws nothing.
    Place(iris, Vec2(0.5f), Vec2(0.0f), Vec2(2400.0f));
    iris.AddComponent<IrisGraphic>();
    iris.SetActive(false);
    auto& transition = iris.AddComponent<LooneyToonsScript>();
    // The script's Awake measures this shape, so the reference must be in place by the time Awake
    // runs, and the shape must already have its open width of 2400.
    transition.looneyToonsTransition = &RectTransform::Of(iris);
    panel.looneyToons = &transition;
    menu.loadingPanel = &panel;
}

// Builds one row per catalogue entry, models first and paints below. The row count is fixed here,
// so entries added to the catalogue later get no row.
GaragePanel& BuildGaragePanel(GameObject& root) {
    GameObject* content = nullptr;
    auto& panel = Panel<GaragePanel>(root, "GaragePanel", content);
    // This panel starts inactive and is not stored in the menu manager, so it gets its canvas
    // group here instead of relying on the manager's start.
    panel.canvasGroup = panel.gameObject().GetComponent<engine::CanvasGroup>();
    panel.catalog = &engine::Assets::Load<GarageCatalog>("managers/Garage");
    Dim(panel.gameObject());
    content->SetSiblingIndex(1);
    GameObject& window = engine::CreateUIChild(*content, "Window");
    Place(window, Vec2(0.5f), Vec2(0.0f), Vec2(940.0f, 1640.0f));
    Picture(window, "panel", kWindow, true);
    Label(window, "Title", "Garage", 80, Vec2(0.5f, 1.0f), Vec2(0.0f, -100.0f), Vec2(700.0f, 130.0f));
    PushButton(window, "CloseButton", "X", Vec2(1.0f, 1.0f), Vec2(-100.0f, -100.0f), Vec2(kSmallButton),
               Color{0.85f, 0.25f, 0.25f, 1.0f}, panel, &GaragePanel::Close);
    constexpr float kRowHeight = 118.0f;
    // A cursor measured down from the window's top, which the lambda captures by reference and
    // moves on. The first title is at -230 and its rows at -330, -448 and so on; after three rows
    // the next title lands at -704. Rows do not shrink: nine over both shelves end at -1446, above
    // the status line's top at -1515, while a tenth would run into it.
    float y = -230.0f;
    auto shelf = [&](const char* title, GarageShelf which, size_t count) {
        Label(window, std::string(title) + "Title", title, 56, Vec2(0.5f, 1.0f), Vec2(0.0f, y), Vec2(800.0f, 90.0f));
        y -= 100.0f;
        for (size_t i = 0; i < count; ++i) {
            const std::string name = std::string(title) + std::to_string(i);
            GameObject& holder = engine::CreateUIChild(window, name);
            // The 14 units taken off the height are the gap between neighbouring rows, as the
            // cursor still moves by the full kRowHeight.
            Place(holder, Vec2(0.5f, 1.0f), Vec2(0.0f, y), Vec2(820.0f, kRowHeight - 14.0f));
            auto& row = holder.AddComponent<GarageRow>();
            row.panel = &panel;
            // Shelf and index together are what GaragePanel::Press takes; the index counts within
            // its own shelf and starts at 0 again for the paints.
            row.shelf = which;
            row.index = static_cast<int32_t>(i);
            PushButton(holder, "Button", "", Vec2(0.5f), Vec2(0.0f), Vec2(820.0f, kRowHeight - 14.0f),
                       Color{0.3f, 0.33f, 0.42f, 1.0f}, row, &GarageRow::OnPress);
            // Looked up by the name given to PushButton just above, and dereferenced at once, so
            // the two strings must stay the same.
            GameObject& button = *holder.FindChild("Button");
            // Both texts start empty. On the 820-wide button the name spans 20 to 440 from the
            // left and the state 460 to 800, so they keep 20 units apart.
            row.Name = &Label(button, "Name", "", 48, Vec2(0.0f, 0.5f), Vec2(230.0f, 0.0f), Vec2(420.0f, 90.0f));
            row.Name->SetAlignment(engine::TextAnchor::MiddleLeft);
            row.State = &Label(button, "State", "", 44, Vec2(1.0f, 0.5f), Vec2(-190.0f, 0.0f), Vec2(340.0f, 90.0f));
            row.State->SetAlignment(engine::TextAnchor::MiddleRight);
            panel.rows.emplace_back(&row);
            y -= kRowHeight;
        }
        y -= 20.0f;
    };
    shelf("Car", GarageShelf::Models, panel.catalog->models.size());
    shelf("Paint", GarageShelf::Paints, panel.catalog->paints.size());
    panel.status = &Label(window, "Status", "", 48, Vec2(0.5f, 0.0f), Vec2(0.0f, 80.0f), Vec2(820.0f, 90.0f));
    return panel;
}

void BuildPlacementPanel(GameObject& root) {
    GameObject* content = nullptr;
    // The helper leaves the group at alpha 0 and closed to raycasts. That still holds when the
    // object is switched on below, so the active panel neither shows nor takes touches at boot.
    auto& panel = Panel<PlacementPanel>(root, "PlacementPanel", content);
    BuildPlacementTable(panel, *content);
    // On from the boot, invisible: the menu manager starts only active objects, and hiding it by its
    // alpha alone leaves it on.
    panel.gameObject().SetActive(true);
}

}  // namespace

// Expects the scene's InputManager to exist already, since the steering is handed to it here.
// Returns the manager component, which belongs to the scene's object.
MenuManager& BuildMenuCanvas(engine::Scene& scene) {
    GameObject& canvasObject = scene.CreateGameObject("MenuCanvas");
    RectTransform::Of(canvasObject);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(10);
    canvasObject.AddComponent<engine::CanvasScaler>();

    GameObject& root = engine::CreateUIChild(canvasObject, "MenuManager");
    Stretch(root);
    auto& menu = root.AddComponent<MenuManager>();
    // In drawing order: later panels cover earlier ones, and the steering lies behind them all.
    InputSystem::Joystick& control = BuildSteeringControls(root, menu);
    // Must run before the garage button and the settings links below, which read the game panel
    // through the menu manager.
    BuildGamePanel(root, menu);
    BuildTutorialPanel(root, menu);
    menu.failPanel =
        &ResultPanel<FailPanel>(root, "FailPanel", "Race over", "Restart", Color{0.85f, 0.3f, 0.25f, 1.0f},
                                &FailPanel::HandleRestartButton);
    menu.successPanel =
        &ResultPanel<WinPanel>(root, "WinPanel", "Finished!", "Next", kGo, &WinPanel::HandleNextLevel);
    // In front of the win panel, which opens with it, so that the dim does not cover the table.
    BuildPlacementPanel(root);
    GaragePanel& garage = BuildGaragePanel(root);
    BuildSettingsPanel(root, menu);
    // Built last of the panels, so that the loading screen covers them.
    BuildLoadingPanel(root, menu);
    // Only the scene's root objects are searched, so an InputManager on a child object would not
    // receive the joystick.
    for (GameObject* object : scene.GetRootGameObjects()) {
        if (auto* input = object->GetComponent<InputManager>()) input->controlSystem = &control;
    }

    // The garage is reached from the chapter map, above its Play button.
    GameObject& mapGroup = menu.gamePanel->MapSceneObjects.front().Checked();
    // Play spans 270 to 450 from the bottom and this button 520 to 680, leaving 70 units between
    // them.
    PushButton(mapGroup, "GarageButton", "Garage", Vec2(0.5f, 0.0f), Vec2(0.0f, 600.0f), Vec2(600.0f, 160.0f),
               kAccent, garage, &GaragePanel::Open);

    engine::GameObject& settingsButton = menu.gamePanel->settingsButton.Checked();
    // Works only after BuildSettingsPanel, which sets menu.settingsPanel. The action goes on
    // before the punch, the same order as in PushButton.
    settingsButton.GetComponent<engine::Button>()->onClick.AddListener(
        engine::Callback<void()>(menu.settingsPanel.Get(), &SettingsPanel::Open));
    settingsButton.GetComponent<engine::Button>()->onClick.AddListener(
        engine::Callback<void()>(settingsButton.GetComponent<VornButton>(), &VornButton::OnClick));
    // Escape, the pad's Start and a lost focus pause as the settings button does; the menu manager
    // initialises it with the panels.
    auto& pause = root.AddComponent<PauseControl>();
    // Both references come from panels built above, so this block has to stay after them.
    pause.settingsPanel = menu.settingsPanel;
    pause.settingsButton = &settingsButton;
    return menu;
}

}  // namespace Vorn::Managers::Menu
