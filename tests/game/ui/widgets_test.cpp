/*
 * Drives the toggle, the button and the safe-area region on the canvas of the shared UI fixture.
 * Toggle tests send real taps through the input queue and run frames to let the knob slide, while
 * the button's click handler is called directly. Where the time scale is set to 0, frames still
 * run, so an animation that has to finish then cannot depend on game time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "game/ui/safe_area.h"
#include "game/ui/vorn_button.h"
#include "game/ui/vorn_toggle.h"
#include "ui_test_support.h"

namespace {

class VornToggleTest : public ui_test::UiTest {
protected:
    VornToggleTest() {
        engine::Image& track = Box(canvas->gameObject(), "Switch", 100, 100, 200, 100);
        toggle = &track.gameObject().AddComponent<VornToggle>();
        engine::Image& knob = Box(track.gameObject(), "Knob", 0, 0, 80, 80);
        // The knob must let taps through to the track, which carries the toggle. A tap at (200,
        // 150) is 100 units into the track, and the 80-wide knob passes over that point as it
        // slides from 10 to 110.
        knob.SetRaycastTarget(false);
        toggle->icon = &knob;
        toggle->activeSprite = engine::BuiltinSprites::Get("knob");
        toggle->passiveSprite = engine::BuiltinSprites::Get("circle");
        toggle->disablePosition = engine::Vec2(10.0f, 10.0f);
        toggle->enabledPosition = engine::Vec2(110.0f, 10.0f);
    }
    engine::Vec2 Knob() const { return engine::RectTransform::Of(toggle->icon->gameObject()).anchoredPosition(); }
    void Record() {
        toggle->onValueChanged = [this](bool value) { calls.push_back(value); };
    }

    VornToggle* toggle = nullptr;
    std::vector<bool> calls;
};

TEST_F(VornToggleTest, SetupShowsTheStateAtOnceWithoutCallingBack) {
    // No frame runs between Setup and the checks, so a knob that slid into place would fail here.
    // Both states are tried, on and then off.
    for (bool on : {true, false}) {
        calls.clear();
        toggle->Setup(on, [this](bool value) { calls.push_back(value); });
        EXPECT_EQ(toggle->value, on);
        EXPECT_EQ(Knob(), on ? toggle->enabledPosition : toggle->disablePosition);
        EXPECT_EQ(toggle->icon->sprite(), on ? toggle->activeSprite : toggle->passiveSprite);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(VornToggleTest, ATapFlipsTheStateSlidesTheKnobWhilePausedAndCallsBackOnce) {
    toggle->Setup(false, [this](bool value) { calls.push_back(value); });
    // With game time stopped, the knob can reach its end only if the slide runs on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    TapAt(engine::Vec2(200.0f, 150.0f));
    EXPECT_TRUE(toggle->value);
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(toggle->icon->sprite(), toggle->activeSprite);
    RunSeconds(0.5f);
    EXPECT_NEAR(Knob().x, toggle->enabledPosition.x, 1e-3f);
}

TEST_F(VornToggleTest, ATapDuringASlideSlidesBackFromWhereTheKnobIs) {
    toggle->Setup(false, {});
    // Replaces the empty callback given to Setup, which shows that a tap calls whatever the field
    // holds at that moment.
    Record();
    TapAt(engine::Vec2(200.0f, 150.0f));
    // TapAt has already run three frames, so the slide is up to 12 frames old when the knob is
    // measured.
    RunSeconds(0.15f);
    const float midway = Knob().x;
    // These two checks stop the test unless the knob is really between its ends, since otherwise
    // the second tap would not interrupt a slide.
    ASSERT_GT(midway, toggle->disablePosition.x);
    ASSERT_LT(midway, toggle->enabledPosition.x);
    TapAt(engine::Vec2(200.0f, 150.0f));
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    RunSeconds(0.6f);
    EXPECT_NEAR(Knob().x, toggle->disablePosition.x, 1e-3f);
}

using WidgetTest = ui_test::UiTest;

TEST_F(WidgetTest, AButtonClickedDuringItsPunchNeverDriftsFromItsScale) {
    engine::GameObject& object = engine::CreateUIChild(canvas->gameObject(), "Button");
    auto& button = object.AddComponent<VornButton>();
    button.OnClick();
    app.RunFrames(4);
    // Proves that the punch is under way, so the second click does interrupt it.
    ASSERT_NE(object.transform().localScale(), engine::Vec3(1.0f));
    button.OnClick();
    // The second click must bring the scale back to 1 before its own punch starts. A punch that
    // took the in-between scale as its base would end there, and repeated clicks would add up.
    EXPECT_EQ(object.transform().localScale(), engine::Vec3(1.0f)) << "the first punch ended in its final state";
    engine::Time::SetTimeScale(0.0f);
    RunSeconds(0.4f);
    EXPECT_EQ(object.transform().localScale(), engine::Vec3(1.0f));
}

// The area is in pixels, and the anchors are fractions of the 1080 x 1920 screen.
struct SafeAreaCase {
    engine::ScreenRect area;
    engine::Vec2 min;
    engine::Vec2 max;
};

TEST_F(WidgetTest, TheSafeAreaSetsTheRegionsAnchorsOnceBeforeItsFirstFrame) {
    // In the second case 96 / 1920 = 0.05 and (96 + 1728) / 1920 = 0.95. In the third 54 / 1080 =
    // 0.05, (54 + 972) / 1080 = 0.95 and 1824 / 1920 = 0.95.
    const SafeAreaCase cases[] = {
        {{0, 0, 1080, 1920}, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {{0, 96, 1080, 1728}, {0.0f, 0.05f}, {1.0f, 0.95f}},
        {{54, 0, 972, 1824}, {0.05f, 0.0f}, {0.95f, 0.95f}},
    };
    for (const SafeAreaCase& c : cases) {
        engine::Screen::SetSafeArea(c.area);
        // Each case needs a new region, because a region sets its anchors once.
        engine::GameObject& region = engine::CreateUIChild(canvas->gameObject(), "Region");
        engine::RectTransform::Of(region).StretchToParent();
        auto& safe = region.AddComponent<SafeArea>();
        app.RunFrame();
        const engine::RectTransform& rect = engine::RectTransform::Of(region);
        EXPECT_NEAR(rect.anchorMin().x, c.min.x, 1e-5f);
        EXPECT_NEAR(rect.anchorMin().y, c.min.y, 1e-5f);
        EXPECT_NEAR(rect.anchorMax().x, c.max.x, 1e-5f);
        EXPECT_NEAR(rect.anchorMax().y, c.max.y, 1e-5f);
        engine::Screen::ClearSafeArea();
        app.RunFrame();
        EXPECT_EQ(safe.maxAnchor, rect.anchorMax()) << "a later change of the screen is not followed";
    }
}

}  // namespace
