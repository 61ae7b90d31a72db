#pragma once
// A running headless application with one empty scene, a portrait 1080 x 1920 screen and scripted
// input, plus builders for canvases and elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace engine::testing {

inline void ExpectRectNear(const ScreenRect& actual, const ScreenRect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Notes every pointer event it receives into a shared journal as "<object>.<event>".
class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    std::vector<std::string>* journal = nullptr;
    std::vector<PointerEventData> seen;
    bool handlesDrag = true;

    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Note("init", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        seen.push_back(e);
        if (journal) journal->push_back(gameObject().name() + "." + what);
    }
};

// Only clicks: a drag handler above it takes drags over.
class ClickRecorder : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(gameObject().name() + "." + what);
    }
};

class UITest : public ::testing::Test {
protected:
    UITest() {
        Screen::SetSize(1080, 1920);
        Screen::ClearSafeArea();
        SceneManager::Register("Main", "", [](Scene&) {});
        SceneManager::LoadScene("Main");
    }
    ~UITest() override {
        Screen::SetSize(1080, 1920);
        Screen::ClearSafeArea();
    }

    // A root screen-space canvas with the default scaler (1080 x 1920, match halfway).
    Canvas& MakeCanvas(std::string name = "canvas", int sortingOrder = 0) {
        GameObject& go = CreateUIObject(std::move(name));
        go.AddComponent<CanvasScaler>();
        Canvas& canvas = go.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A child with a fixed-size rectangle at the given anchor (anchors joined).
    static GameObject& Element(GameObject& parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 position,
                               Vec2 size) {
        GameObject& go = CreateUIChild(parent, std::move(name));
        RectTransform& rect = RectTransform::Of(go);
        rect.SetAnchors(anchor, anchor);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return go;
    }

    // An image (a touch target) covering the given rectangle of a portrait canvas at scale 1, in
    // canvas units from its lower-left corner.
    static Image& Box(GameObject& parent, std::string name, float x, float y, float width, float height) {
        GameObject& go =
            Element(parent, std::move(name), Vec2(0.0f), Vec2(0.0f), Vec2(x, y), Vec2(width, height));
        return go.AddComponent<Image>();
    }

    void Tap(Vec2 position) {
        input.PointerDown(position);
        app.RunFrame();
        input.PointerUp();
        app.RunFrame();
    }

    Application app;
    ScriptedInput input;
};

}  // namespace engine::testing
