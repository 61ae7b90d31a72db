/*
 * Drives buttons and toggles with simulated pointer input and checks what their listeners hear and
 * how their graphics are tinted. A tap goes to the topmost graphic under the pointer and from
 * there to a parent that handles it. Listener order and changes made during a call are tested on a
 * bare UIEvent, which needs no canvas. Colours are read from the renderer, because tinting leaves
 * the image's own colour alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_event.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::UITest;

// A component as receiver, so that destroying its object leaves the button with a listener whose
// target is gone.
class Counter : public Behaviour {
public:
    int count = 0;
    void Hit() { ++count; }
};

using ButtonTest = UITest;

TEST_F(ButtonTest, AClickCallsEveryListenerOnceAndSkipsDestroyedReceivers) {
    Image& image = Box(MakeCanvas().gameObject(), "play", 100, 100, 200, 100);
    Button& button = image.gameObject().AddComponent<Button>();
    Counter& kept = GameObject::Create("kept").AddComponent<Counter>();
    Counter& gone = GameObject::Create("gone").AddComponent<Counter>();
    button.onClick.AddListener(Callback<void()>(&kept, &Counter::Hit));
    button.onClick.AddListener(Callback<void()>(&gone, &Counter::Hit));
    Object::DestroyImmediate(&gone.gameObject());

    Tap(Vec2(150, 150));
    EXPECT_EQ(kept.count, 1);
    // Two listeners were added; the one whose receiver was destroyed no longer counts after the
    // click.
    EXPECT_EQ(button.onClick.listenerCount(), 1u);

    // Removal matches on receiver and method, so an equal callback built afresh will do and the
    // caller need not keep the first one.
    button.onClick.RemoveListener(Callback<void()>(&kept, &Counter::Hit));
    Tap(Vec2(150, 150));
    EXPECT_EQ(kept.count, 1);
}

TEST_F(ButtonTest, ItLooksPressedWhileHeldAndDisabledWhenNotInteractable) {
    Image& image = Box(MakeCanvas().gameObject(), "play", 100, 100, 200, 100);
    Button& button = image.gameObject().AddComponent<Button>();
    EXPECT_EQ(button.targetGraphic(), &image);
    input.PointerDown(Vec2(150, 150));
    app.RunFrame();
    EXPECT_EQ(button.currentState(), SelectionState::Pressed);
    EXPECT_EQ(image.rendererColor(), button.colors().pressedColor);
    EXPECT_EQ(image.color(), Color::white()) << "the tint never touches the game's colour";
    input.PointerUp();
    app.RunFrame();
    EXPECT_EQ(image.rendererColor(), button.colors().normalColor);

    int clicks = 0;
    // Added only after the first press and release, so the count covers just the tap on the
    // disabled button.
    button.onClick.AddListener([&clicks] { ++clicks; });
    button.SetInteractable(false);
    EXPECT_EQ(image.rendererColor(), button.colors().disabledColor);
    Tap(Vec2(150, 150));
    EXPECT_EQ(clicks, 0);
}

TEST(UIEventTest, ListenersAddedOrRemovedDuringAnInvokeWaitOrStopAtOnce) {
    UIEvent<int> event;
    std::vector<int> calls;
    event.AddListener([&](int v) {
        calls.push_back(v);
        // The running listener removes itself too, yet must finish its body. Invoke(1) records 1
        // but neither -1 nor 101, since the second listener is gone and the new one waits;
        // Invoke(2) then reaches only the new one and records 102.
        event.RemoveAllListeners();
        event.AddListener([&](int w) { calls.push_back(100 + w); });
    });
    event.AddListener([&](int v) { calls.push_back(-v); });
    event.Invoke(1);
    EXPECT_THAT(calls, ElementsAre(1)) << "the second listener was removed before its turn";
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre(1, 102)) << "the one added during the first invoke hears the second";
}

using ToggleTest = UITest;

TEST_F(ToggleTest, AClickFlipsItAndTellsTheNewState) {
    Image& box = Box(MakeCanvas().gameObject(), "sound", 0, 0, 100, 100);
    Toggle& toggle = box.gameObject().AddComponent<Toggle>();
    Image& mark = Box(box.gameObject(), "mark", 10, 10, 80, 80);
    toggle.SetGraphic(&mark);
    std::vector<bool> told;
    toggle.onValueChanged.AddListener([&told](bool on) { told.push_back(on); });

    // Sets a known starting state without telling the listener, so the list holds only the two
    // taps: on, then off.
    toggle.SetIsOnWithoutNotify(false);
    // The off state hides the mark through its renderer's alpha.
    EXPECT_EQ(mark.rendererColor().a, 0.0f);
    Tap(Vec2(50, 50));  // lands on the mark, which has no handler: the toggle above takes it
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(mark.rendererColor().a, 1.0f);
    Tap(Vec2(50, 50));
    EXPECT_THAT(told, ElementsAre(true, false));
}

}  // namespace
}  // namespace engine
