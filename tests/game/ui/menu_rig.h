/*
 * Builds a complete menu in memory, so that a test deriving from MenuTest can drive the panels
 * through events or direct calls and read their state without loading a scene. The constructor
 * fills the registry, makes the menu object, gives each panel the children its fields point at,
 * and at last hands the panels to the menu manager. It does not initialize the menu, so a derived
 * fixture can still change the rig before it calls Initialize. Alpha and Shown then tell how far a
 * panel has faded.
 */
#pragma once
// The menu manager with every panel it owns, built in the test's canvas the way the manager scene
// lays it out in small: a game panel with its texts, settings button and object groups, the result,
// loading, settings and tutorial panels.
#include <memory>

#include "engine/ui/sprites/builtin_sprites.h"
#include "engine/ui/text.h"
#include "game/currency/currency_manager.h"
#include "game/services/settings_manager.h"
#include "game/ui/game_panel.h"
#include "game/ui/loading_panel.h"
#include "game/ui/menu_manager.h"
#include "game/ui/panel_animator.h"
#include "game/ui/result_panels.h"
#include "game/ui/settings_panel.h"
#include "game/ui/tutorial_panel.h"
#include "ui_test_support.h"

namespace ui_test {

class MenuTest : public UiTest {
protected:
    MenuTest() {
        // The registry gets the addresses of the fixture's own members, so both entries are good
        // only while the fixture lives.
        Registry().settingsManager = &settingsManager;
        Registry().currencyManager = &currencyManager;
        // The root has to be made while `canvas` still means the canvas of UiTest; three lines on,
        // the same name is pointed at the root.
        engine::GameObject& root = engine::CreateUIChild(canvas->gameObject(), "MenuManager");
        engine::RectTransform::Of(root).StretchToParent();
        menu = &root.AddComponent<Vorn::Managers::MenuManager>();
        canvas = &root.AddComponent<engine::Canvas>();  // the panels go below the menu manager

        game = &MakePanel<Vorn::Managers::Menu::GamePanel>("GamePanel");
        game->levelText = &Label(game->gameObject(), "LevelText");
        game->nextLevelText = &Label(game->gameObject(), "NextLevelText");
        game->currencyParent = &engine::CreateUIChild(game->gameObject(), "Currencies").transform();
        game->settingsButton = &Box(game->gameObject(), "SettingsButton", 900, 1700, 150, 150).gameObject();
        levelObject = &engine::CreateUIChild(game->gameObject(), "LevelObject");
        mapObject = &engine::CreateUIChild(game->gameObject(), "MapObject");
        game->LevelObjects.push_back(levelObject);
        game->MapSceneObjects.push_back(mapObject);

        tutorial = &MakePanel<TutorialPanel>("TutorialPanel");
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& page = engine::CreateUIChild(tutorial->gameObject(), "Page" + std::to_string(i));
            // All five pages start switched off, so a page found active was switched on by the
            // code under test.
            page.SetActive(false);
            tutorial->tutorialPanels.push_back(&page);
        }

        settingsPanel = &MakePanel<SettingsPanel>("SettingsPanel");
        settingsPanel->animator = &engine::CreateUIChild(settingsPanel->gameObject(), "Window").AddComponent<PanelAnimator>();
        settingsPanel->soundToggle = &Switch(settingsPanel->gameObject(), "Sound", 400, 1200);
        settingsPanel->musicToggle = &Switch(settingsPanel->gameObject(), "Music", 400, 1000);
        settingsPanel->vibToggle = &Switch(settingsPanel->gameObject(), "Vibration", 400, 800);

        fail = &MakePanel<Vorn::Managers::Menu::FailPanel>("FailPanel");
        fail->levelText = &Label(fail->gameObject(), "LevelText");
        win = &MakePanel<Vorn::Managers::Menu::WinPanel>("WinPanel");
        win->levelText = &Label(win->gameObject(), "LevelText");
        nextButton = &Box(win->gameObject(), "NextButton", 340, 300, 400, 160);

        loading = &MakePanel<Vorn::Managers::Menu::LoadingPanel>("LoadingPanel");
        loading->BgImage = &Box(loading->gameObject(), "Background", 0, 0, 1080, 1920);
        loading->ProgressImage = &Box(loading->gameObject(), "Progress", 140, 200, 800, 40);
        // Tests read the loading progress from fillAmount, from 0 to 1, which goes with the Filled
        // type.
        loading->ProgressImage->SetType(engine::ImageType::Filled);
        // Two different sprites, so that a test can tell by comparison which of them was drawn.
        loading->BgSprites = {engine::BuiltinSprites::Get("panel"), engine::BuiltinSprites::Get("white")};
        // The loading screen covers everything at boot.
        loading->gameObject().SetActive(true);
        // The active flag alone does not count as shown: Shown also asks for an alpha of 1. The
        // line relies on MakePanel having put a CanvasGroup on the panel's own object.
        loading->gameObject().GetComponent<engine::CanvasGroup>()->SetAlpha(1.0f);

        // From here on the manager can reach the panels; this must be done before a test calls
        // Initialize on it.
        menu->gamePanel = game;
        menu->tutorialPanel = tutorial;
        menu->loadingPanel = loading;
        menu->settingsPanel = settingsPanel;
        menu->failPanel = fail;
        menu->successPanel = win;
    }

    static engine::Text& Label(engine::GameObject& parent, const std::string& name) {
        return engine::CreateUIChild(parent, name).AddComponent<engine::Text>();
    }
    static VornToggle& Switch(engine::GameObject& parent, const std::string& name, float x, float y) {
        engine::Image& track = Box(parent, name, x, y, 200, 100);
        auto& toggle = track.gameObject().AddComponent<VornToggle>();
        engine::Image& knob = Box(track.gameObject(), "Knob", 0, 0, 90, 90);
        // The knob lies on top of the track, so it must let a press through to the track, whose
        // object carries the toggle.
        knob.SetRaycastTarget(false);
        toggle.icon = &knob;
        // The track is 200 by 100 and the knob 90 by 90. At x 5 the knob spans 5 to 95, at x 105
        // it spans 105 to 195, so a margin of 5 is left at either end.
        toggle.disablePosition = engine::Vec2(5.0f, 5.0f);
        toggle.enabledPosition = engine::Vec2(105.0f, 5.0f);
        return toggle;
    }
    // Needs a CanvasGroup on the panel's own object; the pointer is used without a check.
    static float Alpha(const Vorn::Managers::Menu::PanelManager& panel) {
        return panel.gameObject().GetComponent<engine::CanvasGroup>()->alpha();
    }
    // The exact comparison with 1 is meant: a panel that is still fading, even at 0.99, is not yet
    // shown.
    static bool Shown(const Vorn::Managers::Menu::PanelManager& panel) {
        return panel.gameObject().activeSelf() && Alpha(panel) == 1.0f;
    }

    // Held by value and constructed before the constructor's body runs, so its address can go into
    // the registry at once.
    Vorn::Managers::SettingsManager settingsManager;
    // No currencies unless a test adds them before the menu starts.
    Vorn::Managers::CurrencyManager currencyManager;
    // These pointers own nothing. They lead to components and objects in the canvas's tree and are
    // set once by the constructor.
    Vorn::Managers::MenuManager* menu = nullptr;
    Vorn::Managers::Menu::GamePanel* game = nullptr;
    TutorialPanel* tutorial = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    Vorn::Managers::Menu::FailPanel* fail = nullptr;
    Vorn::Managers::Menu::WinPanel* win = nullptr;
    Vorn::Managers::Menu::LoadingPanel* loading = nullptr;
    engine::Image* nextButton = nullptr;
    engine::GameObject* levelObject = nullptr;
    engine::GameObject* mapObject = nullptr;
};

}  // namespace ui_test
