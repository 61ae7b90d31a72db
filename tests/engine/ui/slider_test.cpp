/*
 * Drives a slider through its setters and through scripted touches, and checks the value, the
 * anchors of the fill and handle, and the calls to the change listener. The fixture records those
 * calls in a list, so a test can tell a silent change from an announced one. Touches take effect
 * when a frame runs, so each pointer step is followed by RunFrame.
 */
#include "engine/ui/slider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "ui_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::UITest;

// A slider over x 100..500 at y 100..140: a track spanning it, a fill and a handle inside the track.
class SliderTest : public UITest {
protected:
    SliderTest() {
        GameObject& root = MakeCanvas().gameObject();
        GameObject& go = Element(root, "slider", Vec2(0), Vec2(0), Vec2(100, 100), Vec2(400, 40));
        go.AddComponent<Image>();
        slider = &go.AddComponent<Slider>();
        GameObject& track = CreateUIChild(go, "track");
        RectTransform::Of(track).StretchToParent();
        fill = &RectTransform::Of(CreateUIChild(track, "fill"));
        handle = &RectTransform::Of(CreateUIChild(track, "handle"));
        handle->SetSizeDelta(Vec2(20, 0));
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValuesAreClampedToTheRangeAndOnlyChangesAreTold) {
    slider->SetMaxValue(10);
    slider->SetValue(15);
    slider->SetValue(12);
    slider->SetValue(-3);
    slider->SetValueWithoutNotify(4);
    slider->SetValue(4);
    // 15 clamps to 10 and is told; 12 clamps to 10 again and is not; -3 clamps to 0 and is told.
    // The silent 4 makes the later SetValue(4) no change.
    EXPECT_THAT(changes, ElementsAre(10.0f, 0.0f));
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);

    slider->SetMinValue(6);
    EXPECT_EQ(slider->value(), 6.0f) << "a narrower range pulls the value in and says so";
    EXPECT_EQ(changes.back(), 6.0f);

    slider->SetWholeNumbers(true);
    slider->SetValue(7.5f);
    EXPECT_EQ(slider->value(), 8.0f);
    // 7.5 gives 8 under either rule; 8.5 tells them apart, since rounding halves up would give 9.
    slider->SetValue(8.5f);
    EXPECT_EQ(slider->value(), 8.0f) << "halves round to even";
}

TEST_F(SliderTest, TheFillAndTheHandleFollowTheValue) {
    slider->SetValue(0.3f);
    EXPECT_EQ(fill->anchorMin(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.3f);
    EXPECT_FLOAT_EQ(handle->GetScreenRect().x, 100 + 0.3f * 400 - 10);

    slider->SetDirection(SliderDirection::RightToLeft);
    // The fill now grows from the right edge, so it spans 1 - 0.3 = 0.7 to 1.
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.7f);
    EXPECT_EQ(fill->anchorMax(), Vec2(1, 1));

    Image& bar = fill->gameObject().AddComponent<Image>();
    bar.SetType(ImageType::Filled);
    slider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.6f) << "a filled image shows the value by its fill";
    EXPECT_EQ(fill->anchorMax(), Vec2(1, 1));
}

TEST_F(SliderTest, PressingAndDraggingAlongTheTrackSetsTheValue) {
    input.PointerDown(Vec2(200, 120));
    app.RunFrame();
    // (200 - 100) / 400 = 0.25, and the move to 204 gives 104 / 400 = 0.26.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    input.PointerMove(Vec2(204, 125));  // small moves count: the slider needs no drag threshold
    app.RunFrame();
    EXPECT_FLOAT_EQ(slider->value(), 0.26f);
    // Far past the right end and above the slider: the drag goes on and the value stops at the
    // maximum.
    input.PointerMove(Vec2(900, 300));
    app.RunFrame();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    input.PointerUp();
    app.RunFrame();

    slider->SetInteractable(false);
    changes.clear();
    // An accepted tap here would set 50 / 400 = 0.125 and be recorded.
    Tap(Vec2(150, 120));
    EXPECT_THAT(changes, IsEmpty());
}

}  // namespace
}  // namespace engine
