// The touch drag mover: a drag moves its target by the scaled delta times sensitivity, clamped to the
// ±2.5 band; the object glides toward the target, keeps gliding with no finger down, ignores fingers
// that start on the interface, and after FinishStart glides home to its parent's origin.
#include "game/utility/move_controller.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/events/event_manager.h"
#include "utility_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Builds a started mover under a parent and drives it with scripted touches. Press must come
// before Drag, since it sets the position from which the drags add up.
class MoveControllerTest : public utility_test::AppTest {
protected:
    MoveControllerTest() {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetDpi(engine::TouchGestures::kReferenceDpi);  // a pixel is a scaled pixel
        engine::GameObject& parent = MakeObject("track");
        // The parent stands away from the world origin, so a return to the parent's origin can be
        // told from a return to the world's.
        parent.transform().SetPosition(Vec3(0, 0, 10));
        engine::GameObject& object = MakeObject("mover");
        object.transform().SetParent(&parent.transform(), false);
        mover = &object.AddComponent<MoveController>();
        app.RunFrame();  // its first frame starts it
    }
    // The DPI is static and outlives the fixture, so it is set here for the tests that follow.
    ~MoveControllerTest() override { engine::Screen::SetDpi(160.0f); }

    // One frame with the finger moved `dx` pixels to the right.
    void Drag(float dx) {
        // Moves add to the last position, so each call is a delta from wherever the finger is now.
        at.x += dx;
        input.PointerMove(at);
        app.RunFrame();
    }
    void Press(Vec2 position) {
        at = position;
        input.PointerDown(at);
        app.RunFrame();
    }
    // Local x, the axis of the drag, measured from the parent.
    float X() const { return mover->transform().localPosition().x; }

    MoveController* mover = nullptr;
    engine::ScriptedInput input;
    Vec2 at{0.0f};
};

TEST_F(MoveControllerTest, ItStartsByItselfWithTheDefaults) {
    EXPECT_TRUE(mover->startGame);
    EXPECT_FALSE(mover->finalActionStart);
    EXPECT_FLOAT_EQ(mover->sensivity, 11.0f);
    EXPECT_TRUE(mover->Use.ignoreStartedOverGui);
}

TEST_F(MoveControllerTest, ADragOfAThousandPixelsIsClampedToTheBandAndTheObjectGlidesThere) {
    struct Case {
        float dx;
        float target;
    };
    // sensitivity 11: a pixel moves the target 0.011 units.
    const Case cases[] = {{100.0f, 1.1f}, {1000.0f, 2.5f}, {-1000.0f, -2.5f}};
    for (const Case& c : cases) {
        // The cases share one mover. Without this reset the glide check below would start from
        // where the last case left the object instead of from zero.
        mover->targetPosition = Vec3(0.0f);
        mover->transform().SetLocalPosition(Vec3(0.0f));
        Press(Vec2(500, 500));
        Drag(c.dx);
        // 100 pixels give 100 * 0.011 = 1.1, inside the band. 1000 pixels would give 11 and are
        // cut to 2.5.
        EXPECT_NEAR(mover->clampedX, c.target, 1e-4f) << c.dx;
        EXPECT_NEAR(mover->targetPosition.x, c.target, 1e-4f) << c.dx;
        EXPECT_NEAR(mover->screenDelta.x, c.dx, 1e-3f);
        // At 1/60 s a frame the factor is 7.5 / 60 = 0.125, so a target of 2.5 moves the object
        // 0.3125 in this frame. The press frame adds nothing, as target and object were both at
        // zero.
        EXPECT_NEAR(X(), c.target * engine::Time::deltaTime() * 7.5f, 1e-4f) << "one frame of the glide";
        input.PointerUp();
        // The finger is lifted and frames pass before the next case presses again, so each case is
        // a drag of its own.
        app.RunFrames(2);
    }
}

TEST_F(MoveControllerTest, WithNoFingerDownTheTargetStaysAndTheObjectKeepsGliding) {
    Press(Vec2(500, 500));
    Drag(1000.0f);
    input.PointerUp();
    app.RunFrame();
    // Taken after the release, so the growth checked below comes from gliding without a finger.
    const float before = X();
    app.RunFrames(120);
    EXPECT_FLOAT_EQ(mover->targetPosition.x, 2.5f);
    EXPECT_GT(X(), before);
    // Two seconds are ample: with an eighth of the gap closed in each frame, 120 frames leave far
    // less than the tolerance.
    EXPECT_NEAR(X(), 2.5f, 1e-3f);
}

TEST_F(MoveControllerTest, AFingerThatStartsOnTheInterfaceMovesNothing) {
    engine::GameObject& canvasObject = engine::CreateUIObject("canvas");
    canvasObject.AddComponent<engine::CanvasScaler>();
    canvasObject.AddComponent<engine::Canvas>();
    engine::GameObject& button = engine::CreateUIChild(canvasObject, "button");
    engine::RectTransform& rect = engine::RectTransform::Of(button);
    // Anchors and pivot at zero put the button in the canvas corner, 300 units wide and high. The
    // press at (100, 100) lands on it and the one at (600, 600) does not.
    rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rect.SetPivot(Vec2(0.0f));
    rect.SetAnchoredPosition(Vec2(0.0f));
    rect.SetSizeDelta(Vec2(300.0f, 300.0f));
    button.AddComponent<engine::Image>();
    app.RunFrame();

    Press(Vec2(100, 100));
    Drag(500.0f);
    // The drag ends at x = 600, well off the button, yet nothing moves: what counts is where the
    // finger went down.
    EXPECT_EQ(mover->targetPosition.x, 0.0f);
    EXPECT_TRUE(mover->fingers.empty());
    input.PointerUp();
    app.RunFrames(2);
    Press(Vec2(600, 600));
    Drag(100.0f);
    EXPECT_NEAR(mover->targetPosition.x, 1.1f, 1e-4f) << "a finger elsewhere still drags";
}

TEST_F(MoveControllerTest, AfterFinishStartDraggingStopsAndTheObjectReturnsToItsParentsOrigin) {
    Press(Vec2(500, 500));
    Drag(1000.0f);
    app.RunFrames(30);
    // Makes sure there is a real distance to come back from.
    ASSERT_GT(X(), 1.0f);
    mover->FinishStart(nullptr);
    Drag(-1000.0f);
    // With dragging still on, 2.5 - 11 would have been clamped to -2.5.
    EXPECT_FLOAT_EQ(mover->targetPosition.x, 2.5f) << "no dragging any more";
    app.RunFrames(180);
    // The target still holds x = 2.5 here, so the way home does not follow targetPosition.
    EXPECT_NEAR(glm::length(mover->transform().localPosition()), 0.0f, 1e-3f);
    EXPECT_NEAR(mover->transform().position().z, 10.0f, 1e-3f);

    mover->StartGame(nullptr);
    Drag(-100.0f);
    // The new drag continues from the kept target, giving 1.4, although the object itself is back
    // near zero.
    EXPECT_NEAR(mover->targetPosition.x, 2.5f - 1.1f, 1e-4f) << "StartGame drags again";
}

TEST_F(MoveControllerTest, ItsHandlersBindToTheEventBus) {
    using Vorn::Managers::Events::EventManager;
    EventManager bus;
    bus.Initialize();
    bus.Register(EventTypes::LevelSuccess, EventManager::SimpleCallback(mover, &MoveController::FinishStart),
                 true);
    bus.Register(EventTypes::LevelStart, EventManager::SimpleCallback(mover, &MoveController::StartGame),
                 true);
    // One event carries no arguments and the other carries IntArgs, so the handlers must accept
    // both.
    bus.InvokeEvent(EventTypes::LevelSuccess, nullptr);
    EXPECT_FALSE(mover->startGame);
    EXPECT_TRUE(mover->finalActionStart);
    Vorn::Managers::Events::IntArgs level(3);
    bus.InvokeEvent(EventTypes::LevelStart, &level);
    EXPECT_TRUE(mover->startGame);
}

TEST_F(MoveControllerTest, LookTargetTurnsPartOfTheWayEachFrame) {
    engine::GameObject& head = MakeObject("head");
    const Vec3 look(10.0f, 0.0f, 0.0f);  // a quarter turn to the right
    MoveController::LookTarget(head.transform(), look);
    const float first = glm::degrees(glm::angle(head.transform().rotation()));
    // 90 * 2.5 / 60 is 3.75 degrees for one call.
    EXPECT_NEAR(first, 90.0f * engine::Time::deltaTime() * 2.5f, 1.5f) << "about a 24th of the way";
    for (int i = 0; i < 300; ++i) {
        app.RunFrame();
        MoveController::LookTarget(head.transform(), look);
    }
    // Comparing forward vectors tests the direction alone. After 300 further steps of about 1/24
    // of the remaining angle, next to nothing is left.
    EXPECT_NEAR(glm::dot(head.transform().forward(), Vec3(1, 0, 0)), 1.0f, 1e-4f);
}

}  // namespace
