/*
 * Checks how pointer input becomes events on UI elements, from the raycast that picks a target to
 * the press, click and drag that follow. Tests build boxes with recorders on them, feed the
 * simulated pointer and run a frame after each step, since the event system reads input as frames
 * run. The recorders append "name.event" to one journal, so the order of events across objects can
 * be compared. Other tests cover throwing handlers, destroyed targets, world-space canvases and a
 * disabled event system.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::ClickRecorder;
using ::testing::ElementsAre;
using testing::ExpectRectNear;
using ::testing::IsEmpty;
using testing::PointerRecorder;
using testing::UITest;

class PointerEventsTest : public UITest {
protected:
    // Adds a recorder that takes drag events as well as presses and clicks, and keeps the event
    // data in "seen". Use Clicks where the element must not be a drag target.
    PointerRecorder& Recorder(Image& image) {
        PointerRecorder& r = image.gameObject().AddComponent<PointerRecorder>();
        r.journal = &journal;
        return r;
    }
    ClickRecorder& Clicks(Image& image) {
        ClickRecorder& r = image.gameObject().AddComponent<ClickRecorder>();
        r.journal = &journal;
        return r;
    }
    // Taps and names the objects that were clicked.
    std::vector<std::string> ClickedAt(Vec2 position) {
        // Clearing first keeps events of earlier taps out of the answer; callers lose whatever the
        // journal held.
        journal.clear();
        Tap(position);
        std::vector<std::string> clicked;
        for (const std::string& entry : journal) {
            // The 6 is the length of ".click", which leaves the bare object name.
            if (entry.ends_with(".click")) clicked.push_back(entry.substr(0, entry.size() - 6));
        }
        return clicked;
    }

    std::vector<std::string> journal;
};

TEST_F(PointerEventsTest, TheFrontMostElementTakesTheClick) {
    // The order of these three lines matters: "low" and "later" share order 0, so the one made
    // later is in front, and "high" must win by its order although "later" follows it.
    Canvas& low = MakeCanvas("low", 0);
    Canvas& high = MakeCanvas("high", 5);
    Canvas& later = MakeCanvas("later", 0);
    // Drawn in hierarchy order: a later sibling covers an earlier one, a child covers its parent.
    Image& parent = Box(low.gameObject(), "parent", 0, 0, 400, 400);
    Clicks(parent);
    Clicks(Box(parent.gameObject(), "child", 0, 0, 100, 100));
    Clicks(Box(low.gameObject(), "sibling", 300, 300, 200, 200));
    // A canvas of a higher order covers the others though it was made before one of them.
    Clicks(Box(high.gameObject(), "overlay", 700, 700, 100, 100));
    Clicks(Box(later.gameObject(), "underOverlay", 700, 700, 100, 100));
    // Of equal orders, the canvas enabled last is in front.
    Clicks(Box(later.gameObject(), "laterCanvas", 0, 500, 100, 100));
    // Added after "laterCanvas" yet drawn behind it: the order of the canvases decides before the
    // order of elements within them.
    Clicks(Box(low.gameObject(), "earlierCanvas", 0, 500, 100, 100));

    EXPECT_THAT(ClickedAt(Vec2(50, 50)), ElementsAre("child"));
    // (200, 200) is outside the child, which ends at 100, and outside the sibling, which starts at
    // 300.
    EXPECT_THAT(ClickedAt(Vec2(200, 200)), ElementsAre("parent"));
    EXPECT_THAT(ClickedAt(Vec2(350, 350)), ElementsAre("sibling"));
    EXPECT_THAT(ClickedAt(Vec2(750, 750)), ElementsAre("overlay"));
    EXPECT_THAT(ClickedAt(Vec2(50, 550)), ElementsAre("laterCanvas"));
    EXPECT_THAT(ClickedAt(Vec2(900, 100)), IsEmpty());
}

TEST_F(PointerEventsTest, WhatDoesNotTakeTouchesLetsThemThrough) {
    GameObject& root = MakeCanvas().gameObject();
    Clicks(Box(root, "behind", 0, 0, 500, 500));
    // The next three boxes cover "behind" completely, and each is kept from catching touches in a
    // different way: no raycast target, an inactive object, a disabled image.
    Image& decoration = Box(root, "decoration", 0, 0, 500, 500);
    decoration.SetRaycastTarget(false);
    Image& hidden = Box(root, "hidden", 0, 0, 500, 500);
    Clicks(hidden);
    hidden.gameObject().SetActive(false);
    Image& disabled = Box(root, "disabled", 0, 0, 500, 500);
    Clicks(disabled);
    disabled.SetEnabled(false);

    EXPECT_THAT(ClickedAt(Vec2(100, 100)), ElementsAre("behind"));
    // The hover query follows the same rules as a tap: "behind" counts at x = 100, and nothing is
    // there at x = 800.
    EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(Vec2(100, 100)));
    EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(Vec2(800, 100)));
}

TEST_F(PointerEventsTest, AClickNeedsThePressAndTheReleaseOnTheSameElement) {
    GameObject& root = MakeCanvas().gameObject();
    Clicks(Box(root, "a", 0, 0, 100, 100));
    Clicks(Box(root, "b", 200, 0, 100, 100));

    // Each step gets its own frame so that the event system sees the press, the move and the
    // release one after another.
    input.PointerDown(Vec2(50, 50));
    app.RunFrame();
    input.PointerMove(Vec2(250, 50));
    app.RunFrame();
    input.PointerUp();
    app.RunFrame();
    // The release goes to the pressed element wherever the pointer is; "b" hears nothing.
    EXPECT_THAT(journal, ElementsAre("a.down", "a.up"));

    journal.clear();
    input.PointerDown(Vec2(50, 50));
    app.RunFrame();
    input.PointerMove(Vec2(250, 50));
    app.RunFrame();
    // The pointer has been off the element in between; for the click only the element under the
    // release counts. The recorder takes no drags, so moving this far does not end the press.
    input.PointerMove(Vec2(60, 40));
    app.RunFrame();
    input.PointerUp();
    app.RunFrame();
    EXPECT_THAT(journal, ElementsAre("a.down", "a.up", "a.click")) << "back on it before the release";
}

TEST_F(PointerEventsTest, AChildWithoutHandlersPassesEventsToTheNearestParentWithOne) {
    GameObject& root = MakeCanvas().gameObject();
    Image& button = Box(root, "button", 0, 0, 300, 100);
    Clicks(button);
    // The label is in front and is hit first. Having no handler, it hands the events up to the
    // button.
    Box(button.gameObject(), "label", 10, 10, 100, 50);  // an image of its own, no handler
    EXPECT_THAT(ClickedAt(Vec2(20, 20)), ElementsAre("button"));
}

TEST_F(PointerEventsTest, DragsBeginPastTheThresholdAndReportEveryMove) {
    GameObject& root = MakeCanvas().gameObject();
    PointerRecorder& pad = Recorder(Box(root, "pad", 0, 0, 1080, 1000));

    input.PointerDown(Vec2(100, 100));
    app.RunFrame();
    input.PointerMove(Vec2(105, 100));  // inside the 10-pixel threshold
    app.RunFrame();
    // About 32 pixels from the press point, well past the threshold, so begin and the first drag
    // come in the same frame.
    input.PointerMove(Vec2(130, 110));
    app.RunFrame();
    app.RunFrame();  // standing still: no drag event
    input.PointerMove(Vec2(160, 90));
    app.RunFrame();
    input.PointerUp();
    app.RunFrame();

    // A release over the pressed element sends up, then click, then the end of the drag. The click
    // still comes because the drag stayed with the element that was pressed.
    EXPECT_THAT(journal, ElementsAre("pad.down", "pad.init", "pad.begin", "pad.drag", "pad.drag", "pad.up",
                                     "pad.click", "pad.end"));
    // "seen" runs parallel to the journal: 0 down, 1 init, 2 begin, 3 and 4 drag, 5 up, 6 click, 7
    // end.
    const PointerEventData& firstDrag = pad.seen[3];
    EXPECT_EQ(firstDrag.position, Vec2(130, 110));
    // Measured from the last position (105, 100), not from the press: (130 - 105, 110 - 100).
    EXPECT_EQ(firstDrag.delta, Vec2(25, 10));
    EXPECT_EQ(firstDrag.pressPosition, Vec2(100, 100));
    EXPECT_TRUE(firstDrag.dragging);
    EXPECT_EQ(pad.seen[4].delta, Vec2(30, -20));
    EXPECT_EQ(pad.seen[7].position, Vec2(160, 90));
    EXPECT_EQ(pad.seen[0].pointerPressRaycast.gameObject.Get(), &pad.gameObject());
}

TEST_F(PointerEventsTest, ADragTakenByAParentEndsThePressOfTheChildWithoutAClick) {
    GameObject& root = MakeCanvas().gameObject();
    Image& list = Box(root, "list", 0, 0, 600, 600);
    PointerRecorder& scroller = Recorder(list);
    scroller.journal = &journal;
    // In front of the list, the item takes the press but has no drag handlers, so drag events go
    // up to the list.
    Clicks(Box(list.gameObject(), "item", 0, 0, 600, 100));

    input.PointerDown(Vec2(50, 50));
    app.RunFrame();
    input.PointerMove(Vec2(50, 150));
    app.RunFrame();
    // Back over the item before the release, where a click would be due if the press were still
    // alive. It ended when the list began its drag, hence "item.up" right after "list.begin".
    input.PointerMove(Vec2(50, 60));
    app.RunFrame();
    input.PointerUp();
    app.RunFrame();
    EXPECT_THAT(journal, ElementsAre("item.down", "list.init", "list.begin", "item.up", "list.drag",
                                     "list.drag", "list.end"));
}

class Throwing : public Behaviour, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { throw InvalidOperationError("broken button"); }
};

TEST_F(PointerEventsTest, AnErrorInAHandlerIsLoggedAndTheOthersStillRun) {
    GameObject& root = MakeCanvas().gameObject();
    Image& box = Box(root, "box", 0, 0, 100, 100);
    // Added before the click recorder on the same object, so the failing handler does not stop the
    // one behind it.
    box.gameObject().AddComponent<Throwing>();
    Clicks(box);
    // The capture has to exist before the tap to see the logged error.
    LogCapture log;
    EXPECT_THAT(ClickedAt(Vec2(50, 50)), ElementsAre("box"));
    EXPECT_TRUE(log.Contains("InvalidOperationError: broken button in Throwing.OnPointerDown on 'box'",
                             LogLevel::Error));
}

TEST_F(PointerEventsTest, ADestroyedPressTargetIsForgottenSafely) {
    GameObject& root = MakeCanvas().gameObject();
    Image& box = Box(root, "box", 0, 0, 100, 100);
    Recorder(box);
    input.PointerDown(Vec2(50, 50));
    app.RunFrame();
    // Destroyed between press and release: the later move and release must not reach the dead
    // object, and no press may remain.
    Object::Destroy(&box.gameObject());
    app.RunFrame();
    input.PointerMove(Vec2(90, 90));
    app.RunFrame();
    input.PointerUp();
    app.RunFrame();
    EXPECT_THAT(journal, ElementsAre("box.down", "box.init"));
    EXPECT_FALSE(EventSystem::Current().isPressed());
}

// A camera looking along +z from z = -10 that shows x -5.4..5.4 and y -9.6..9.6: on the portrait
// screen one world unit is 100 pixels and the origin is the screen's centre.
class FixedCamera : public Component, public CanvasCamera {
public:
    // Clip space from world space: the view is applied first, then the orthographic projection.
    Mat4 WorldToClipMatrix() const override {
        const Mat4 view = glm::lookAt(Vec3(0, 0, -10), Vec3(0, 0, 0), Vec3(0, 1, 0));
        return glm::ortho(-5.4f, 5.4f, -9.6f, 9.6f, 0.1f, 100.0f) * view;
    }
};

TEST_F(PointerEventsTest, AWorldSpaceCanvasIsFoundAndTouchedThroughItsCamera) {
    Canvas& canvas = MakeCanvas("label");
    canvas.SetRenderMode(RenderMode::WorldSpace);
    canvas.SetWorldCamera(&GameObject::Create("camera").AddComponent<FixedCamera>());
    RectTransform& rect = canvas.rectTransform();
    rect.SetSizeDelta(Vec2(400, 200));
    canvas.transform().SetLocalScale(Vec3(0.01f));  // 4 x 2 world units
    canvas.transform().SetPosition(Vec3(1, 2, 0));
    Image& tag = canvas.gameObject().AddComponent<Image>();
    Clicks(tag);

    // At 100 pixels a unit, the centre (1, 2) is at (540 + 100, 960 + 200) = (640, 1160). The 4 x
    // 2 units around it start at (440, 1060) and measure 400 x 200. The second tap, at x = 400,
    // falls just left of that.
    ExpectRectNear(rect.GetScreenRect(), ScreenRect{440, 1060, 400, 200}, 0.05f);
    EXPECT_THAT(ClickedAt(Vec2(600, 1100)), ElementsAre("label"));
    EXPECT_THAT(ClickedAt(Vec2(400, 1100)), IsEmpty());
}

TEST_F(PointerEventsTest, ASwitchedOffEventSystemEndsAPressWithoutAClick) {
    GameObject& root = MakeCanvas().gameObject();
    Clicks(Box(root, "a", 0, 0, 100, 100));
    input.PointerDown(Vec2(50, 50));
    app.RunFrame();
    // Switched off while the press is held. The element still gets its up, so it cannot stay stuck
    // pressed, but no click.
    EventSystem::Current().SetEnabled(false);
    input.PointerUp();
    app.RunFrame();
    EXPECT_THAT(journal, ElementsAre("a.down", "a.up"));
    EventSystem::Current().SetEnabled(true);
    // No trace of the broken-off press may disturb the next tap once the system is on again.
    EXPECT_THAT(ClickedAt(Vec2(50, 50)), ElementsAre("a"));
}

}  // namespace
}  // namespace engine
