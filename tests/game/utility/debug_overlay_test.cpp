// The debug overlay: elements found by name on their canvas, pinned to one of nine anchors (anything
// else is the lower-left corner), updated in place by a second draw, removed by name with the exact
// log line when the name is unknown; the progress bar's order of maximum and value; the edge insets;
// and the frame-rate label on a steady virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/headless_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "game/utility/debugger/fps_text.h"
#include "game/utility/debugger/rect_edge_extensions.h"
#include "game/utility/debugger/vorn_debugger_canvas.h"
#include "utility_test_support.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using Vorn::Utility::Debugger::VornDebuggerCanvas;

// The value is a plain int so that numbers outside the named anchors can be tried as well.
struct AnchorCase {
    int value;
    Vec2 point;
};

class DebugOverlayTest : public utility_test::AppTest {
protected:
    DebugOverlayTest() {
        engine::GameObject& object = engine::CreateUIObject("debug canvas");
        object.AddComponent<engine::CanvasScaler>();
        object.AddComponent<engine::Canvas>();
        overlay = &object.AddComponent<VornDebuggerCanvas>();
        // Handed over before a test draws, so that the elements it creates have their sprites.
        overlay->SetupResources(engine::BuiltinSprites::Get("white"), engine::BuiltinSprites::Get("panel"),
                                engine::BuiltinSprites::Get("circle"), engine::BuiltinSprites::Get("knob"));
    }
    static RectTransform& RectOf(const engine::Component& element) {
        return RectTransform::Of(element.gameObject());
    }

    VornDebuggerCanvas* overlay = nullptr;
};

TEST_F(DebugOverlayTest, EachAnchorPinsMinimumMaximumAndPivotToItsPointAndOthersToTheLowerLeft) {
    // Values 0 to 8 run row by row from the top left: x is the column times 0.5 and y is 1 minus
    // the row times 0.5. Value 5 is row 1, column 2, which gives (1, 0.5). The numbers 9, 42 and
    // -1 lie outside and land where 6 does.
    const AnchorCase cases[] = {
        {0, {0.0f, 1.0f}}, {1, {0.5f, 1.0f}}, {2, {1.0f, 1.0f}},  {3, {0.0f, 0.5f}},
        {4, {0.5f, 0.5f}}, {5, {1.0f, 0.5f}}, {6, {0.0f, 0.0f}},  {7, {0.5f, 0.0f}},
        {8, {1.0f, 0.0f}}, {9, {0.0f, 0.0f}}, {42, {0.0f, 0.0f}}, {-1, {0.0f, 0.0f}},
    };
    engine::GameObject& probe = engine::CreateUIChild(overlay->gameObject(), "probe");
    RectTransform& rect = RectTransform::Of(probe);
    for (const AnchorCase& c : cases) {
        const auto anchor = static_cast<Anchors>(c.value);
        EXPECT_EQ(VornDebuggerCanvas::GetAnchor(anchor), (Anchor{c.point, c.point, c.point})) << c.value;
        // Set to values that match no case, so each case has to write all three itself. Without
        // this the last three cases, which share one point, could pass on what the case before
        // them left behind.
        rect.SetAnchors(Vec2(0.3f), Vec2(0.7f));
        rect.SetPivot(Vec2(0.3f));
        VornDebuggerCanvas::SetRectAnchor(rect, anchor);
        EXPECT_EQ(rect.anchorMin(), c.point) << c.value;
        EXPECT_EQ(rect.anchorMax(), c.point) << c.value;
        EXPECT_EQ(rect.pivot(), c.point) << c.value;
    }
}

TEST_F(DebugOverlayTest, ASecondDrawUnderANameUpdatesTheLabelButKeepsItsFirstPlace) {
    overlay->DrawText("speed", Rect{10, -20, 300, 40}, Anchors::TopRight, "12", Color(1, 0, 0, 1), 20,
                      engine::FontStyle::Normal);
    // Differs from the first draw in everything but the name. Text, colour, size and style must
    // follow it; the rectangle and the anchor must not.
    overlay->DrawText("speed", Rect{500, 500, 50, 50}, Anchors::Middle, "13", Color(0, 1, 0, 1), 32,
                      engine::FontStyle::BoldAndItalic);
    ASSERT_EQ(overlay->texts.size(), 1u);
    engine::Text& label = *overlay->texts[0];
    EXPECT_EQ(label.gameObject().name(), "speed");
    EXPECT_EQ(label.transform().parent(), &overlay->transform());
    EXPECT_EQ(label.text(), "13");
    EXPECT_EQ(label.color(), Color(0, 1, 0, 1));
    EXPECT_EQ(label.fontSize(), 32);
    EXPECT_EQ(label.fontStyle(), engine::FontStyle::BoldAndItalic);
    EXPECT_EQ(RectOf(label).anchorMin(), Vec2(1.0f, 1.0f)) << "anchored as first drawn";
    EXPECT_EQ(RectOf(label).anchoredPosition(), Vec2(10.0f, -20.0f));
    EXPECT_EQ(RectOf(label).sizeDelta(), Vec2(300.0f, 40.0f));

    // A name not yet on the canvas adds a second label instead of changing the first.
    overlay->DrawText("lap", Rect{0, 0, 100, 30}, Anchors::BottomLeft, "1", Color(1, 1, 1, 1), 14,
                      engine::FontStyle::Normal);
    EXPECT_EQ(overlay->texts.size(), 2u);
}

TEST_F(DebugOverlayTest, RedrawingTheSameTextKeepsTheLabelsBuffer) {
    // At 30 characters the text is too long for the small buffer inside common std::string
    // implementations, so it lies on the heap and a string built anew would normally show a
    // different address.
    overlay->DrawText("fps", Rect{0, 0, 100, 30}, Anchors::TopLeft, "a fairly long text for a label",
                      Color(1, 1, 1, 1), 14, engine::FontStyle::Normal);
    const char* buffer = overlay->texts[0]->text().data();
    for (int i = 0; i < 3; ++i) {
        overlay->DrawText("fps", Rect{0, 0, 100, 30}, Anchors::TopLeft, "a fairly long text for a label",
                          Color(1, 1, 1, 1), 14, engine::FontStyle::Normal);
    }
    EXPECT_EQ(overlay->texts[0]->text().data(), buffer);
}

TEST_F(DebugOverlayTest, RemovingByNameDestroysTheElementAndAnUnknownNameLogsItsLineOnce) {
    overlay->DrawText("a", Rect{0, 0, 100, 30}, Anchors::TopLeft, "x", Color(1, 1, 1, 1), 14,
                      engine::FontStyle::Normal);
    overlay->DrawProgress("a", Rect{0, 0, 200, 20}, Anchors::TopLeft, 1.0f, 2.0f, true);
    // Taken before the removal, because the overlay's lists no longer lead to the objects
    // afterwards. Such a reference reports none once its object is destroyed.
    engine::Ref<engine::GameObject> text = &overlay->texts[0]->gameObject();
    engine::Ref<engine::GameObject> bar = &overlay->progressBars[0]->gameObject();

    engine::LogCapture log;
    overlay->RemoveText("a");
    EXPECT_TRUE(overlay->texts.empty());
    ASSERT_EQ(overlay->progressBars.size(), 1u) << "a bar of the same name is another element";
    // The label is already gone, so this call logs the first of the two lines; the successful
    // removal before it logs nothing.
    overlay->RemoveText("a");
    overlay->RemoveProgress("missing");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "'a' text not founded!");
    EXPECT_EQ(log.Lines()[1].text, "'missing' progress not founded!");

    overlay->RemoveProgress("a");
    EXPECT_TRUE(overlay->progressBars.empty());
    // The lists shrink at once, but the objects are only checked after a frame, which gives the
    // destruction time to take effect.
    app.RunFrame();
    EXPECT_TRUE(text.IsNone());
    EXPECT_TRUE(bar.IsNone());
    EXPECT_EQ(log.Lines().size(), 2u);

    overlay->DrawText("a", Rect{0, 0, 100, 30}, Anchors::TopLeft, "again", Color(1, 1, 1, 1), 14,
                      engine::FontStyle::Normal);
    EXPECT_EQ(overlay->texts.size(), 1u) << "a removed name can be drawn anew";
}

TEST_F(DebugOverlayTest, TheSwitchIsSetThroughItsOwnSetterAndLabelled) {
    overlay->DrawToggle("god mode", Rect{0, 0, 160, 20}, Anchors::MidLeft, true, "God mode");
    ASSERT_EQ(overlay->toggles.size(), 1u);
    engine::Toggle& toggle = *overlay->toggles[0];
    int heard = 0;
    // Added after the first draw, so only changes made by later draws are counted.
    toggle.onValueChanged.AddListener([&](bool) { ++heard; });
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(toggle.GetComponentInChildren<engine::Text>()->text(), "God mode");

    // Goes from on to off, one real change. The draw after it asks for off again, which must not
    // reach the listener.
    overlay->DrawToggle("god mode", Rect{50, 50, 10, 10}, Anchors::Middle, false, "God mode off");
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(heard, 1) << "its listeners hear of the change";
    overlay->DrawToggle("god mode", Rect{0, 0, 160, 20}, Anchors::MidLeft, false, "God mode off");
    EXPECT_EQ(heard, 1) << "no change, no call";
    EXPECT_EQ(toggle.GetComponentInChildren<engine::Text>()->text(), "God mode off");
    // Still the anchor of the first draw, although the second one asked for the middle.
    EXPECT_EQ(RectOf(toggle).anchorMin(), Vec2(0.0f, 0.5f));
    EXPECT_EQ(overlay->toggles.size(), 1u);
}

TEST_F(DebugOverlayTest, TheBarTitleShowsOnlyWhenAskedAndTheMaximumGoesFirst) {
    overlay->DrawProgress("boost", Rect{0, 0, 200, 20}, Anchors::BottomMid, 50.0f, 100.0f, false);
    ASSERT_EQ(overlay->progressBars.size(), 1u);
    VornDebuggerProgress& bar = *overlay->progressBars[0];
    EXPECT_EQ(bar.gameObject().name(), "boost");
    EXPECT_EQ(bar.transform().parent(), &overlay->transform());
    EXPECT_FALSE(bar.title->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(bar.slider->value(), 50.0f);

    // Both numbers exceed the old maximum of 100. If the value were set first, the slider would
    // cut 150 down to 100; with the maximum raised to 200 first, it fits.
    overlay->DrawProgress("boost", Rect{0, 0, 200, 20}, Anchors::BottomMid, 150.0f, 200.0f, true);
    EXPECT_TRUE(bar.title->gameObject().activeSelf());
    // The title is made from the name the bar was drawn under, followed by a space and a colon.
    EXPECT_EQ(bar.title->text(), "boost :");
    EXPECT_FLOAT_EQ(bar.slider->maxValue(), 200.0f);
    EXPECT_FLOAT_EQ(bar.slider->value(), 150.0f) << "not cut to the old maximum of 100";

    // Lowering the maximum pulls the value of 150 down with it.
    bar.SetMaxValue(10.0f);
    EXPECT_FLOAT_EQ(bar.slider->value(), 10.0f);
    bar.SetValue(4.0f);
    EXPECT_FLOAT_EQ(bar.slider->value(), 4.0f);
}

TEST_F(DebugOverlayTest, ADesignersTemplateIsInstantiatedForEachNewBar) {
    int built = 0;
    // The builder runs once for each bar made from the template, so the counter tells creation
    // from update. It refers to a local variable and to the overlay, and is used only while both
    // exist.
    overlay->progressTemplate = engine::Templates::Register("test debug bar", [&](engine::GameObject& root) {
        ++built;
        VornDebuggerProgress::Build(root, overlay->UIresources);
    });
    overlay->DrawProgress("one", Rect{0, 0, 200, 20}, Anchors::TopLeft, 1.0f, 2.0f, true);
    overlay->DrawProgress("one", Rect{0, 0, 200, 20}, Anchors::TopLeft, 1.5f, 2.0f, true);
    overlay->DrawProgress("two", Rect{0, 30, 200, 20}, Anchors::TopLeft, 1.0f, 2.0f, true);
    // Three draws but two names: the second draw of "one" finds its bar and builds nothing.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(overlay->progressBars.size(), 2u);
}

TEST_F(DebugOverlayTest, ATemplateWithoutABarIsAKeyErrorAndLeavesNoBarBehind) {
    overlay->progressTemplate = engine::Templates::Register("test not a bar", [](engine::GameObject&) {});
    // The missing bar can only be noticed after the template has been instantiated, so the failing
    // call has an object to clear up as well as a list to leave alone.
    EXPECT_THROW(overlay->DrawProgress("x", Rect{0, 0, 10, 10}, Anchors::TopLeft, 1.0f, 1.0f, false),
                 engine::KeyError);
    EXPECT_TRUE(overlay->progressBars.empty());
    // Lets the destruction of the rejected object take effect before the children are counted.
    app.RunFrame();
    EXPECT_EQ(overlay->transform().childCount(), 0u);
}

// Pairs a setter with both offsets expected after it is given 7, so a setter that touches a second
// edge is caught too.
struct EdgeCase {
    const char* edge;
    void (*set)(RectTransform&, float);
    Vec2 offsetMin;
    Vec2 offsetMax;
};

TEST_F(DebugOverlayTest, EachEdgeOperationSetsOneInsetAndLeavesTheOthers) {
    // With the anchors stretched over the parent, the minimum offset holds left and bottom as they
    // are, while the maximum offset holds right and top with the sign turned. An inset of 7 from
    // the right is therefore stored as -7.
    const EdgeCase cases[] = {
        {"left", &RectEdgeExtensions::SetLeft, {7, 2}, {-3, -4}},
        {"right", &RectEdgeExtensions::SetRight, {1, 2}, {-7, -4}},
        {"top", &RectEdgeExtensions::SetTop, {1, 2}, {-3, -7}},
        {"bottom", &RectEdgeExtensions::SetBottom, {1, 7}, {-3, -4}},
    };
    engine::GameObject& probe = engine::CreateUIChild(overlay->gameObject(), "probe");
    RectTransform& rect = RectTransform::Of(probe);
    for (const EdgeCase& c : cases) {
        // All four edges go back to 1, 2, -3 and -4 for each case, so the change made by one
        // setter cannot carry over into the next.
        rect.SetAnchors(Vec2(0.0f), Vec2(1.0f));
        rect.SetOffsetMin(Vec2(1, 2));
        rect.SetOffsetMax(Vec2(-3, -4));
        c.set(rect, 7.0f);
        EXPECT_EQ(rect.offsetMin(), c.offsetMin) << c.edge;
        EXPECT_EQ(rect.offsetMax(), c.offsetMax) << c.edge;
    }
}

// A game at a steady 50 frames per second of the virtual clock.
class FpsTextTest : public ::testing::Test {
protected:
    FpsTextTest() {
        // An empty scene is loaded and one frame run before the label exists, so the frames
        // counted in the tests begin with the label's own first frame.
        engine::SceneManager::Register("Main", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Main");
        app.RunFrame();
        auto& object = engine::CreateUIObject("fps");
        label = &object.AddComponent<engine::Text>();
        fps = &object.AddComponent<Vorn::Utility::FPSText>();
        fps->fpsText = label;
    }
    // One test stops the time scale, which outlives the fixture; resetting it here also covers a
    // test that ends early on a failed check.
    ~FpsTextTest() override { engine::Time::SetTimeScale(1.0f); }

    engine::Application app{std::make_unique<engine::HeadlessPlatform>(1.0 / 50.0)};
    engine::Text* label = nullptr;
    Vorn::Utility::FPSText* fps = nullptr;
};

TEST_F(FpsTextTest, ItOpensAboutTenTimesTooHighAndSettlesOnTheRealRate) {
    // The smoothed time starts at 0 and takes in a tenth of the difference each frame. The first
    // frame gives 0.1 * 0.02 = 0.002 seconds, shown as 500, or 501 if rounding up catches a stray
    // last bit.
    app.RunFrame();
    const int first = std::stoi(label->text());
    EXPECT_NEAR(first, 500, 1) << "a smoothed time of 0.1 of a 20 ms frame";
    app.RunFrames(5);
    EXPECT_LT(std::stoi(label->text()), first);
    // After n frames the smoothed time is 0.02 * (1 - 0.9^n). At 6 frames that is about 0.0094,
    // shown as roughly 107; past 200 the remainder is too small to see and the label reads 50.
    app.RunFrames(200);
    EXPECT_EQ(label->text(), "50");
    EXPECT_NEAR(fps->deltaTime, 0.02f, 1e-6f);
}

TEST_F(FpsTextTest, WithTimeStoppedTheNumberKeepsRising) {
    // Settles the label on 50 first, so the rise below starts from a steady value.
    app.RunFrames(200);
    engine::Time::SetTimeScale(0.0f);
    int previous = std::stoi(label->text());
    for (int i = 0; i < 20; ++i) {
        // A stopped frame brings in a time of 0, so the smoothed time shrinks to nine tenths and
        // the number grows by a ninth: 50, 56, 62 and so on. Even the smallest step exceeds 1, so
        // rounding up cannot hide it.
        app.RunFrame();
        const int shown = std::stoi(label->text());
        EXPECT_GT(shown, previous);
        previous = shown;
    }
}

TEST(FpsTextShown, RoundsUpAndStaysFiniteForAFrameTimeOfZero) {
    EXPECT_EQ(Vorn::Utility::FPSText::Shown(1.0f / 60.0f), 60);
    // 1 / 0.0199 is about 50.25, which rounds up to 51.
    EXPECT_EQ(Vorn::Utility::FPSText::Shown(0.0199f), 51);
    // Dividing by 0 gives infinity and 1e-30 gives about 1e30; neither fits a long long, so the
    // result is held at the limit before it is converted.
    EXPECT_EQ(Vorn::Utility::FPSText::Shown(0.0f), static_cast<long long>(Vorn::Utility::FPSText::kMaxShown));
    EXPECT_EQ(Vorn::Utility::FPSText::Shown(1e-30f),
              static_cast<long long>(Vorn::Utility::FPSText::kMaxShown));
}

}  // namespace
