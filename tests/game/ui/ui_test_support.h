#pragma once
// A running headless application with a portrait 1080 x 1920 screen, an in-memory preference store, a
// registry that skips its boot (the test installs only the event manager and the game settings), a
// screen-space canvas, and a journal of every event raised.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/editor_game_settings.h"
#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"

namespace ui_test {

struct Raised {
    EventTypes type;
    std::string kind;
    bool flag = false;  // the value of a BoolArgs
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::ClearSafeArea();
        engine::Time::SetTimeScale(1.0f);
        engine::SceneManager::Register("Main", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Main");
        auto& registry = engine::GameObject::Create("MainManager").AddComponent<Vorn::Managers::MainManager>(false);
        registry.eventManager = std::make_unique<Vorn::Managers::Events::EventManager>();
        registry.eventManager->Initialize();
        registry.editorGameSettings = &settings;
        canvas = &engine::CreateUIObject("Canvas").AddComponent<engine::Canvas>();
        canvas->gameObject().AddComponent<engine::CanvasScaler>();
        Vorn::Managers::Events::EventManager::SetRaiseObserver(
            [this](EventTypes type, const Vorn::Managers::Events::EventArgs* args) {
                auto* flag = dynamic_cast<const Vorn::Managers::Events::BoolArgs*>(args);
                raised.push_back({type, args ? args->KindName() : "", flag && flag->value});
            });
    }
    ~UiTest() override {
        Vorn::Managers::Events::EventManager::SetRaiseObserver({});
        app.Shutdown();
        engine::Prefs::Uninstall();
    }

    static Vorn::Managers::MainManager& Registry() { return *Vorn::Managers::MainManager::Instance(); }
    static Vorn::Managers::Events::EventManager& Events() { return Registry().EventManager(); }
    static void Raise(EventTypes type, Vorn::Managers::Events::EventArgs* args = nullptr) {
        Events().InvokeEvent(type, args);
    }

    // A panel of type T on a full-screen child of the canvas, with its canvas group, hidden.
    template <class T>
    T& MakePanel(const std::string& name, float fadeSeconds = 0.25f) {
        engine::GameObject& object = engine::CreateUIChild(canvas->gameObject(), name);
        engine::RectTransform::Of(object).StretchToParent();
        auto& group = object.AddComponent<engine::CanvasGroup>();
        group.SetAlpha(0.0f);
        group.SetInteractable(false);
        group.SetBlocksRaycasts(false);
        T& panel = object.AddComponent<T>();
        panel.appearTime = fadeSeconds;
        panel.disappearTime = fadeSeconds;
        object.SetActive(false);
        return panel;
    }
    // An image of the given screen rectangle (pixels, lower left corner and size) under `parent`.
    static engine::Image& Box(engine::GameObject& parent, const std::string& name, float x, float y, float w,
                              float h) {
        engine::GameObject& object = engine::CreateUIChild(parent, name);
        auto& rect = engine::RectTransform::Of(object);
        rect.SetAnchors(engine::Vec2(0.0f), engine::Vec2(0.0f));
        rect.SetPivot(engine::Vec2(0.0f));
        rect.SetAnchoredPosition(engine::Vec2(x, y));
        rect.SetSizeDelta(engine::Vec2(w, h));
        return object.AddComponent<engine::Image>();
    }

    void RunSeconds(float seconds) { app.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // A real press and release at a screen point, through the input queue and the event system.
    void TapAt(engine::Vec2 position) {
        input.Tap(position);
        app.RunFrames(3);
    }
    int Count(EventTypes type) const {
        int n = 0;
        for (const Raised& r : raised) n += r.type == type ? 1 : 0;
        return n;
    }
    std::vector<EventTypes> Types() const {
        std::vector<EventTypes> types;
        for (const Raised& r : raised) types.push_back(r.type);
        return types;
    }

    engine::Application app;
    engine::ScriptedInput input;
    EditorGameSettings settings;
    engine::Canvas* canvas = nullptr;
    std::vector<Raised> raised;
};

}  // namespace ui_test
