// The fingers of a frame for drag gestures: deltas per frame in pixels and at the reference density,
// the mouse as a finger where no finger touches, the "started over the interface" mark fixed when a
// finger goes down, the filter's options, and fingers that leave after their last frame.
#include "engine/input/touch_gestures.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/screen.h"
#include "input_test_support.h"

namespace engine {
namespace {

// The density is set through a static call and would outlast the test, so the destructor puts 160
// back for the tests that follow. At 400 dpi the scaling factor is exactly 0.5, which keeps the
// expected scaled deltas round.
class TouchGesturesTest : public testing::InputTest {
protected:
    TouchGesturesTest() { Screen::SetDpi(400.0f); }
    ~TouchGesturesTest() override { Screen::SetDpi(160.0f); }

    // The result holds copies of the fingers, so a test can keep it while it goes on to check
    // other selections.
    std::vector<Finger> Selected(const FingerFilter& filter) {
        std::vector<Finger> out;
        filter.GetFingers(gestures, out);
        return out;
    }

    // The base class is constructed first, so the application is already running when Current() is
    // called.
    TouchGestures& gestures = TouchGestures::Current();
};

TEST_F(TouchGesturesTest, AFingerReportsItsMovementSinceTheLastFrameInPixelsAndAtTheReferenceDensity) {
    player.PointerDown(Vec2(100, 100));
    Frame();
    ASSERT_EQ(gestures.fingers().size(), 1u);
    EXPECT_TRUE(gestures.fingers()[0].began);
    EXPECT_EQ(gestures.fingers()[0].screenDelta(), Vec2(0.0f)) << "no movement in the frame it began";

    player.PointerMove(Vec2(180, 60));
    Frame();
    const Finger& finger = gestures.fingers()[0];
    EXPECT_FALSE(finger.began);
    // The delta is (180 - 100, 60 - 100) = (80, -40), and the factor of 0.5 makes it (40, -20) at
    // the reference density. The start position stays where the finger went down.
    EXPECT_EQ(finger.screenDelta(), Vec2(80, -40));
    EXPECT_FLOAT_EQ(TouchGestures::ScalingFactor(), 0.5f) << "200 dpi of reference on a 400 dpi screen";
    EXPECT_EQ(finger.scaledDelta(), Vec2(40, -20));
    EXPECT_EQ(finger.startScreenPosition, Vec2(100, 100));

    Frame();
    EXPECT_EQ(gestures.fingers()[0].screenDelta(), Vec2(0.0f)) << "still";
}

TEST_F(TouchGesturesTest, ALiftedFingerIsReportedInItsLastFrameThenLeaves) {
    player.PointerDown(Vec2(100, 100));
    Frame();
    player.PointerUp();
    Frame();
    ASSERT_EQ(gestures.fingers().size(), 1u);
    EXPECT_TRUE(gestures.fingers()[0].ended);
    EXPECT_EQ(Selected(FingerFilter{.ignoreUpFingers = true}).size(), 0u);
    // An ended finger is selected by default, so a gesture that must not react to the lifting
    // frame has to ask for ignoreUpFingers.
    EXPECT_EQ(Selected(FingerFilter{}).size(), 1u);
    Frame();
    EXPECT_TRUE(gestures.fingers().empty());
}

TEST_F(TouchGesturesTest, TheMouseIsOneFingerWhereNoFingerTouches) {
    player.Push(InputEvent::MouseDown(0, Vec2(300, 300)));
    Frame();
    ASSERT_EQ(gestures.fingers().size(), 1u);
    EXPECT_EQ(gestures.fingers()[0].index, Finger::kMouseIndex);
    player.Push(InputEvent::MouseMove(Vec2(340, 300)));
    Frame();
    EXPECT_EQ(gestures.fingers()[0].screenDelta(), Vec2(40, 0));
    player.Push(InputEvent::MouseUp(0, Vec2(340, 300)));
    Frame();
    // The mouse follows the rule of the fingers: it is reported once more as ended in the frame of
    // the release and is gone in the next.
    ASSERT_EQ(gestures.fingers().size(), 1u);
    EXPECT_TRUE(gestures.fingers()[0].ended);
    Frame();
    EXPECT_TRUE(gestures.fingers().empty());
}

TEST_F(TouchGesturesTest, AFingerThatWentDownOverTheInterfaceIsLeftOutWhereverItMoves) {
    // Everything left of x = 200 counts as interface. Finger 0 starts inside it and finger 1
    // outside, then they change sides; only the place where each went down decides.
    gestures.SetOverGuiTest([](Vec2 p) { return p.x < 200.0f; });
    player.PointerDown(Vec2(100, 100), 0);  // over the interface
    player.PointerDown(Vec2(500, 100), 1);
    Frame();
    player.PointerMove(Vec2(600, 100), 0);  // off it now
    player.PointerMove(Vec2(50, 100), 1);   // onto it now
    Frame();
    const std::vector<Finger> kept = Selected(FingerFilter{});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].startScreenPosition, Vec2(500, 100));
    EXPECT_EQ(Selected(FingerFilter{.ignoreStartedOverGui = false}).size(), 2u);
}

TEST_F(TouchGesturesTest, ARequiredCountSelectsOnlyWhenExactlyThatManyFingersCount) {
    struct Case {
        int fingersDown;
        int required;
        size_t selected;
    };
    // Each row gives the fingers down, the count required and the number selected. A requirement
    // of 0 accepts any count. The row {3, 2, 0} shows that a surplus finger empties the selection
    // instead of trimming it to two.
    const Case cases[] = {{1, 0, 1}, {2, 0, 2}, {1, 2, 0}, {2, 2, 2}, {3, 2, 0}, {3, 3, 3}};
    for (const Case& c : cases) {
        for (int f = 0; f < c.fingersDown; ++f) player.PointerDown(Vec2(100.0f + 100.0f * f, 100), f);
        Frame();
        EXPECT_EQ(Selected(FingerFilter{.requiredFingerCount = c.required}).size(), c.selected)
            << c.fingersDown << " down, " << c.required << " required";
        for (int f = 0; f < c.fingersDown; ++f) player.PointerUp(f);
        // The first frame reports the lifted fingers as ended and the second drops them, so the
        // next case starts with none.
        Frames(2);
    }
}

TEST_F(TouchGesturesTest, TheDeltaOfASelectionIsTheMeanOfItsFingers) {
    player.PointerDown(Vec2(100, 100), 0);
    player.PointerDown(Vec2(500, 100), 1);
    Frame();
    player.PointerMove(Vec2(160, 100), 0);
    player.PointerMove(Vec2(520, 140), 1);
    Frame();
    const std::vector<Finger> both = Selected(FingerFilter{});
    // The fingers moved by (60, 0) and (20, 40), whose mean is (40, 20); scaled by 0.5 it is (20,
    // 10).
    EXPECT_EQ(TouchGestures::GetScreenDelta(both), Vec2(40, 20));
    EXPECT_EQ(TouchGestures::GetScaledDelta(both), Vec2(20, 10));
    // An empty selection has no mean, so it must give zero rather than a division by the count.
    EXPECT_EQ(TouchGestures::GetScreenDelta(std::vector<Finger>{}), Vec2(0.0f));
}

}  // namespace
}  // namespace engine
