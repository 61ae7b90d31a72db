// The control factory's text, switch and slider: parts in place with the given sprites, a switch that
// flips by a click on its box and shows its check mark only while on, and a slider whose fill and
// handle follow its value.
#include "engine/ui/ui_controls.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::UITest;

class UIControlsTest : public UITest {
protected:
    // Gives the four sprite slots different built-in shapes, so a test can tell which slot a part
    // took its picture from.
    UIControlsTest() {
        resources.standard = BuiltinSprites::Get("panel");
        resources.background = BuiltinSprites::Get("white");
        resources.checkmark = BuiltinSprites::Get("circle");
        resources.knob = BuiltinSprites::Get("knob");
    }

    // The control moved under a canvas at the lower-left corner, 100 units in from both edges.
    template <class T>
    T& OnCanvas(T& control) {
        // Parented first, since anchors and position are relative to the parent. With anchors and
        // pivot both at the lower-left corner, the position (100, 100) is where the control's own
        // lower-left corner lands.
        control.transform().SetParent(&canvas.transform(), false);
        RectTransform& rect = RectTransform::Of(control.gameObject());
        rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        rect.SetPivot(Vec2(0.0f));
        rect.SetAnchoredPosition(Vec2(100.0f));
        return control;
    }
    // Finds a part by its slash-separated path. A missing part gives null, so a test can assert on
    // the result before using it.
    static GameObject* Child(GameObject& parent, std::string_view path) {
        Transform* found = parent.transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }

    // Initialised after the UITest base, whose constructor has loaded the scene, and before this
    // class's constructor body runs.
    Canvas& canvas = MakeCanvas();
    UIControls::Resources resources;
};

TEST_F(UIControlsTest, TheTextIsARootLabelOfTheStandardSize) {
    Text& text = UIControls::CreateText(resources);
    // The factory leaves placing the control under a canvas to the caller, as OnCanvas does.
    EXPECT_EQ(text.transform().parent(), nullptr);
    EXPECT_EQ(RectTransform::Of(text.gameObject()).sizeDelta(), UIControls::kTextSize);
    EXPECT_FALSE(text.text().empty());
}

TEST_F(UIControlsTest, TheSwitchFlipsByAClickOnItsBoxAndShowsItsMarkOnlyWhileOn) {
    Toggle& toggle = OnCanvas(UIControls::CreateToggle(resources));
    GameObject* box = Child(toggle.gameObject(), "Background");
    GameObject* mark = Child(toggle.gameObject(), "Background/Checkmark");
    GameObject* label = Child(toggle.gameObject(), "Label");
    // A fatal check, because the lines below dereference all three.
    ASSERT_TRUE(box && mark && label);
    EXPECT_EQ(box->GetComponent<Image>()->sprite(), resources.standard);
    EXPECT_EQ(mark->GetComponent<Image>()->sprite(), resources.checkmark);
    EXPECT_EQ(toggle.graphic(), mark->GetComponent<Image>());
    EXPECT_NE(label->GetComponent<Text>(), nullptr);
    EXPECT_EQ(toggle.GetComponentInChildren<Text>(), label->GetComponent<Text>())
        << "the label is the first text among the switch's parts";

    int heard = 0;
    // Starts as true, so the false read after the first tap must come from the listener.
    bool last = true;
    toggle.onValueChanged.AddListener([&](bool on) {
        ++heard;
        last = on;
    });
    ASSERT_TRUE(toggle.isOn());
    // The box is 20 x 20 at the switch's upper-left corner: (100..120, 100..120) on the screen.
    Tap(Vec2(110.0f, 110.0f));
    // Tap presses in one frame and releases in the next; the pair must give one flip and one call.
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(last);
    // The mark is hidden by its alpha alone: its object and image stay reachable while the switch
    // is off.
    EXPECT_EQ(mark->GetComponent<Image>()->rendererColor().a, 0.0f) << "the mark is hidden while off";
    Tap(Vec2(110.0f, 110.0f));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(mark->GetComponent<Image>()->rendererColor().a, 1.0f);
}

TEST_F(UIControlsTest, TheSliderFillAndHandleFollowItsValue) {
    Slider& slider = OnCanvas(UIControls::CreateSlider(resources));
    GameObject* fill = Child(slider.gameObject(), "Fill Area/Fill");
    GameObject* handle = Child(slider.gameObject(), "Handle Slide Area/Handle");
    ASSERT_TRUE(fill && handle);
    EXPECT_EQ(handle->GetComponent<Image>()->sprite(), resources.knob);
    EXPECT_EQ(Child(slider.gameObject(), "Background")->GetComponent<Image>()->sprite(),
              resources.background);

    // The maximum goes first, since a value is clamped to the range in force when it is set. 50 /
    // 200 then gives 0.25.
    slider.SetMaxValue(200.0f);
    slider.SetValue(50.0f);
    app.RunFrame();
    // The anchors are fractions of the areas that hold the fill and the handle, not of the whole
    // slider.
    EXPECT_FLOAT_EQ(RectTransform::Of(*fill).anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(RectTransform::Of(*handle).anchorMin().x, 0.25f);
    slider.SetValue(200.0f);
    app.RunFrame();
    EXPECT_FLOAT_EQ(RectTransform::Of(*fill).anchorMax().x, 1.0f);
}

TEST_F(UIControlsTest, EmptySpritesGivePlainWhitePictures) {
    // With no sprites given, the background falls back to the shared white sprite, compared here
    // as the same object. Building the control needs no canvas.
    Slider& slider = UIControls::CreateSlider(UIControls::Resources{});
    EXPECT_EQ(Child(slider.gameObject(), "Background")->GetComponent<Image>()->sprite(),
              BuiltinSprites::Get("white"));
}

}  // namespace
}  // namespace engine
