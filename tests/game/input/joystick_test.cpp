/*
 * Drives the framework's Joystick with a scripted finger on a full-screen area and checks three
 * results together: the value it holds, the positions of its base and knob, and the hold events it
 * sends. A test sets the control's options, calls Start, then drags and lifts, with one frame run
 * per pointer step. The journal of the base fixture collects the events in the order they were
 * raised. The numbers rest on a range of 75 pixels and a canvas of 1024 x 2048 units, one per
 * pixel.
 */
#include "game/input/joystick.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "input_controls_rig.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using input_test::Axis;
using ::testing::ElementsAre;
using Vorn::InputSystem::Joystick;

class JoystickTest : public input_test::InputControlsTest {
protected:
    // Builds the smallest joystick that works: an area with an image, a base on it and a knob
    // inside the base. Because the knob is a child of the base, its local position is its offset
    // from the base's centre.
    JoystickTest() : stick(Area<Joystick>()) {
        engine::GameObject& base = engine::CreateUIChild(stick.gameObject(), "Background");
        stick.background = &base.AddComponent<engine::CanvasGroup>();
        stick.handler = &engine::CreateUIChild(base, "Handler").transform();
        stick.showGraphics = true;
    }
    // Kept out of the constructor so that a test can set moveable, animated or showGraphics before
    // the control is initialized.
    void Start() {
        stick.Initialize();
        stick.SetInput(true);
    }
    Vec3 Knob() const { return stick.handler->localPosition(); }
    Vec3 Base() const { return stick.background->transform().localPosition(); }

    Joystick& stick;
};

TEST_F(JoystickTest, ADragBeyondTheRangeReadsFullAndAMoveableCentreFollowsTheFinger) {
    struct Case {
        bool moveable;
        float centreAfter;
    };
    // The finger ends 150 pixels right of the press, twice the range. A fixed centre stays at 300,
    // while a moveable one is pulled along until the finger is on the rim: 450 - 75 = 375. Either
    // way the value is capped at 1.
    for (const Case c : {Case{false, 300.0f}, Case{true, 375.0f}}) {
        stick.moveable = c.moveable;
        Start();
        journal->seen.clear();
        Drag(Vec2(300, 800), {Vec2(450, 800)});
        EXPECT_EQ(stick.inputData, Vec2(1, 0)) << c.moveable;
        EXPECT_EQ(stick.startPoint, Vec2(c.centreAfter, 800)) << c.moveable;
        EXPECT_EQ(Knob(), Vec3(75, 0, 0)) << "the knob stays on the rim";
        // Local positions count from the middle of the canvas, (512, 1024), so a centre at (300,
        // 800) becomes (-212, -224).
        EXPECT_EQ(Base(), Vec3(c.centreAfter - 512, 800 - 1024, 0))
            << "the base is placed from the canvas centre";
        Lift();
        // The frame of the press sends only the start, each moved frame sends one OnStationary,
        // and the lift reports a zero axis and not the last value.
        EXPECT_THAT(journal->seen,
                    ElementsAre(Axis{EventTypes::OnHoldStart, 0, 0}, Axis{EventTypes::OnStationary, 1, 0},
                                Axis{EventTypes::OnHoldFinish, 0, 0}));
        EXPECT_EQ(stick.inputData, Vec2(0, 0));
    }
}

TEST_F(JoystickTest, ADragExactlyAtTheRangeLeavesAMoveableCentreWhereItIs) {
    stick.moveable = true;
    Start();
    // Both points lie exactly 75 from the press: the first straight up, the second because 45 and
    // 60 are the legs of a right triangle with hypotenuse 75. The second reads -45/75 = -0.6 and
    // -60/75 = -0.8, which holds only if the first did not shift the centre.
    Drag(Vec2(300, 800), {Vec2(300, 875), Vec2(300 - 45, 800 - 60)});
    EXPECT_EQ(stick.startPoint, Vec2(300, 800));
    EXPECT_EQ(stick.inputData, Vec2(-0.6f, -0.8f));
    EXPECT_EQ(Knob(), Vec3(-45, -60, 0));
    ASSERT_EQ(journal->seen.size(), 3u);
    EXPECT_EQ(journal->seen[1], (Axis{EventTypes::OnStationary, 0, 1}));
}

TEST_F(JoystickTest, InsideTheRangeTheValueIsTheKnobOffsetOverTheRange) {
    Start();
    // Offsets of 30 and 60 over the range of 75 give 0.4 and 0.8.
    Drag(Vec2(300, 800), {Vec2(330, 800), Vec2(360, 800)});
    EXPECT_EQ(Knob(), Vec3(60, 0, 0));
    Lift();
    EXPECT_THAT(journal->seen,
                ElementsAre(Axis{EventTypes::OnHoldStart, 0, 0}, Axis{EventTypes::OnStationary, 0.4f, 0},
                            Axis{EventTypes::OnStationary, 0.8f, 0}, Axis{EventTypes::OnHoldFinish, 0, 0}));
}

TEST_F(JoystickTest, CanvasPositionsScaleWithTheAreaAndStayOnIt) {
    Start();
    // The area is now half the screen's size each way, so (512, 1024) maps to (256, 512). The
    // second point lies off the screen and is clamped to the area's edges, 0 and 1024.
    engine::RectTransform::Of(stick.gameObject()).SetSizeDelta(Vec2(512, 1024));
    EXPECT_EQ(stick.ScreenPosToCanvasPos(Vec2(512, 1024)), Vec2(256, 512));
    EXPECT_EQ(stick.ScreenPosToCanvasPos(Vec2(-50, 5000)), Vec2(0, 1024));
}

TEST_F(JoystickTest, WithoutInputTheAreaLetsPressesThroughAndTheBaseHides) {
    Start();
    Drag(Vec2(300, 800), {});
    EXPECT_TRUE(stick.background->gameObject().activeSelf());
    Lift();
    stick.SetInput(false);
    EXPECT_FALSE(stick.inputArea->raycastTarget());
    EXPECT_FALSE(stick.background->gameObject().activeSelf());
    // The first press and lift were journalled too, so they are dropped before checking that a
    // switched-off control stays silent.
    journal->seen.clear();
    Drag(Vec2(300, 800), {Vec2(400, 800)});
    Lift();
    EXPECT_TRUE(journal->seen.empty());
}

TEST_F(JoystickTest, HiddenGraphicsNeverShow) {
    stick.showGraphics = false;
    // Animation is asked for on purpose: hidden graphics must win over it, and isAnimated reports
    // false after the start.
    stick.animated = true;
    Start();
    EXPECT_EQ(stick.background->alpha(), 0.0f);
    EXPECT_FALSE(stick.isAnimated());
    Drag(Vec2(300, 800), {Vec2(400, 800)});
    RunSeconds(2.5f);
    EXPECT_EQ(stick.background->alpha(), 0.0f);
    EXPECT_EQ(stick.background->transform().localScale(), Vec3(1.0f)) << "an unanimated base keeps its scale";
    EXPECT_EQ(stick.inputData, Vec2(1, 0)) << "the control works without its graphics";
}

TEST_F(JoystickTest, AnAnimatedBaseFadesAndScalesInOnUnscaledTimeAndANewHideTakesOver) {
    stick.animated = true;
    stick.showDuration = 0.5f;
    stick.background->SetAlpha(0.0f);
    Start();
    EXPECT_EQ(stick.background->transform().localScale(), Vec3(0.0f));
    // With game time stopped, the fade can finish only if it runs on unscaled time. The 0.6
    // seconds below cover the show duration of 0.5.
    engine::Time::SetTimeScale(0.0f);
    Drag(Vec2(300, 800), {});
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(stick.background->alpha(), 1.0f);
    EXPECT_NEAR(stick.background->transform().localScale().x, 1.0f, 1e-4f);

    Lift();
    RunSeconds(0.2f);
    const float halfway = stick.background->alpha();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    // Pressed while the hide is still under way. A hide left running would pull the alpha below 1
    // again.
    Drag(Vec2(500, 800), {});
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(stick.background->alpha(), 1.0f) << "the show killed the hide in progress";
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(JoystickTest, AControlWithoutAnImageCannotStart) {
    // Created directly and not through Area, which would have supplied the image. The background
    // is lent to it so that this reference is not what is missing.
    auto& bare = engine::CreateUIChild(canvas->gameObject(), "Bare").AddComponent<Joystick>();
    bare.background = stick.background;
    EXPECT_THROW(bare.Initialize(), engine::NullReferenceError);
}

}  // namespace
