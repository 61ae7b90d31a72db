/*
 * Checks the shortcuts that tween a transform's position, rotation and scale. A table drives the
 * shortcuts through one shared body that stops halfway and then jumps to the end, and separate
 * tests look at the shapes of punches and jumps, at destroyed targets and at the usual tween
 * settings. Frames last 1/60 s, so a tween of 1 s takes 60 of them. Results are compared exactly
 * where a tween must land on its end value, and within a tolerance where conversions or rounding
 * come in.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"
#include "engine/sched/transform_tweens.h"
#include "engine/sched/tweens.h"
#include "sched_test_support.h"

namespace engine {
namespace {

using testing::SchedulerTest;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One shortcut with its test for the final state. The start function is given the child transform
// and has to return a tween of 1 s, since the body expects it to be still running after 30 frames.
struct ShortcutCase {
    const char* name;
    std::function<Tween(Transform&)> start;
    std::function<bool(const Transform&)> atEnd;
};

class ShortcutTest : public SchedulerTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutTest, ReachesItsEndAndTargetsTheTransform) {
    GameObject& parent = GameObject::Create("parent");
    // Moving the parent away from the origin makes the child's local and world positions differ,
    // so a shortcut that mixes them up misses its end.
    parent.transform().SetPosition(Vec3(10, 0, 0));
    GameObject& child = parent.CreateChild("child");
    Tween t = GetParam().start(child.transform());
    app.RunFrames(30);
    EXPECT_TRUE(t.IsActive());
    // Makes sure that the final check means something: the end state must not hold before the
    // tween is completed.
    EXPECT_FALSE(GetParam().atEnd(child.transform()));
    // Finds the tween through its transform, not through the handle. The count of 1 proves that
    // the shortcut set the target, and true sends the tween to its end before it goes.
    EXPECT_EQ(Tweens::Kill(child.transform(), true), 1);
    EXPECT_TRUE(GetParam().atEnd(child.transform()));
}

// Compares the angle between the rotations, not their components, because q and -q stand for the
// same rotation.
bool Same(Quat a, Quat b) { return Quaternion::Angle(a, b) < 0.01f; }

// World positions are compared by distance, since they pass through the parent, while local
// position and scale must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutTest,
    ::testing::Values(
        ShortcutCase{"Move", [](Transform& t) { return DOMove(t, Vec3(0, 5, 0), 1.0f); },
                     [](const Transform& t) { return glm::distance(t.position(), Vec3(0, 5, 0)) < 1e-4f; }},
        ShortcutCase{"LocalMove", [](Transform& t) { return DOLocalMove(t, Vec3(0, 5, 0), 1.0f); },
                     [](const Transform& t) { return t.localPosition() == Vec3(0, 5, 0); }},
        ShortcutCase{"Scale", [](Transform& t) { return DOScale(t, 3.0f, 1.0f); },
                     [](const Transform& t) { return t.localScale() == Vec3(3.0f); }},
        ShortcutCase{"RotateQuaternion",
                     [](Transform& t) { return DORotateQuaternion(t, Quaternion::Euler(0, 90, 0), 1.0f); },
                     [](const Transform& t) { return Same(t.rotation(), Quaternion::Euler(0, 90, 0)); }},
        ShortcutCase{
            "LocalRotate", [](Transform& t) { return DOLocalRotate(t, Vec3(0, -120, 0), 1.0f); },
            [](const Transform& t) { return Same(t.localRotation(), Quaternion::Euler(0, -120, 0)); }},
        ShortcutCase{"Jump", [](Transform& t) { return DOJump(t, Vec3(4, 0, 2), 2.0f, 2, 1.0f); },
                     [](const Transform& t) { return glm::distance(t.position(), Vec3(4, 0, 2)) < 1e-4f; }}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

using TransformTweensTest = SchedulerTest;

TEST_F(TransformTweensTest, APunchSwingsOutAndBackAndEndsExactlyWhereItStarted) {
    Transform& t = GameObject::Create("button").transform();
    t.SetLocalScale(Vec3(1.0f));
    Tween punch = DOPunchScale(t, Vec3(0.2f), 0.5f, 6, 1.0f);
    float highest = 1.0f;
    float lowest = 1.0f;
    // The punch takes 30 frames; the other ten show that the scale stays put once it has ended.
    for (int i = 0; i < 40; ++i) {
        app.RunFrame();
        highest = std::max(highest, t.localScale().x);
        lowest = std::min(lowest, t.localScale().x);
    }
    EXPECT_NEAR(highest, 1.2f, 1e-3f) << "the first swing goes the full punch";
    // The punch reaches 1.2 going out. The swing back has to pass 1.0 clearly but stay weaker than
    // the first, hence the bounds 0.95 and 0.8.
    EXPECT_LT(lowest, 0.95f) << "with elasticity 1 it swings back past the start";
    EXPECT_GT(lowest, 0.8f);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(t.localScale(), Vec3(1.0f));
}

TEST_F(TransformTweensTest, APunchWithoutElasticityNeverSwingsPastTheStart) {
    Transform& t = GameObject::Create("icon").transform();
    t.SetLocalPosition(Vec3(1, 2, 3));
    (void)DOPunchPosition(t, Vec3(0, 1, 0), 1.0f, 10, 0.0f);
    // Starts at the resting y of 2, so it drops only if the punch swings to the far side.
    float lowest = 2.0f;
    for (int i = 0; i < 70; ++i) {
        app.RunFrame();
        lowest = std::min(lowest, t.localPosition().y);
    }
    EXPECT_GE(lowest, 2.0f - 1e-5f);
    EXPECT_EQ(t.localPosition(), Vec3(1, 2, 3));
}

TEST_F(TransformTweensTest, EndingAPunchEarlyInItsFinalStateLeavesNoDrift) {
    Transform& t = GameObject::Create("button").transform();
    // Each punch takes the scale it finds as its resting value. If completing left a rest of, say,
    // 0.03, the next punch would build on 1.03 and the button would grow with every click.
    for (int click = 0; click < 5; ++click) {
        Tween punch = DOPunchScale(t, Vec3(0.1f), 0.3f, 6, 1.0f);
        // 4 of about 18 frames, so the punch is cut off while the scale is away from its start.
        app.RunFrames(4);
        punch.Complete();
    }
    EXPECT_EQ(t.localScale(), Vec3(1.0f));
}

TEST_F(TransformTweensTest, AJumpRisesByItsPowerAboveTheWayOnceForEachJump) {
    Transform& t = GameObject::Create("coin").transform();
    t.SetPosition(Vec3(0, 1, 0));
    (void)DOJump(t, Vec3(3, 1, 0), 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    int peaks = 0;
    float highest = 0.0f;
    // The starting height, so that the first rising frame is not mistaken for a fall.
    float previous = 1.0f;
    bool rising = true;
    for (int i = 0; i < 60; ++i) {
        app.RunFrame();
        const float y = t.position().y;
        highest = std::max(highest, y);
        // A peak is the first lower sample after a rise. The landing between the jumps turns the
        // movement upwards again, which allows the second peak to be counted.
        if (rising && y < previous) ++peaks;
        rising = y >= previous;
        previous = y;
    }
    EXPECT_EQ(peaks, 2);
    // The way itself stays at height 1, so a power of 2 lifts the top to 3. With two jumps in 60
    // frames, the tops fall near frames 15 and 45.
    EXPECT_NEAR(highest, 3.0f, 0.01f);
    EXPECT_EQ(t.position(), Vec3(3, 1, 0));
}

TEST_F(TransformTweensTest, ATweenOfADestroyedTransformIsDroppedWithoutTouchingIt) {
    GameObject& go = GameObject::Create("drop");
    Tween move = DOMove(go.transform(), Vec3(0, 10, 0), 1.0f);
    Tween punch = DOPunchScale(go.transform(), Vec3(1.0f), 1.0f);
    app.RunFrames(10);
    Object::DestroyImmediate(&go);
    // Capturing starts only after the destruction, so the log holds just what the following frames
    // report.
    LogCapture log;
    app.RunFrames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_TRUE(log.Lines().empty()) << "nothing tried to reach the destroyed transform";
}

TEST_F(TransformTweensTest, ShortcutsTakeTheUsualSettings) {
    Transform& t = GameObject::Create("panel").transform();
    t.SetLocalPosition(Vec3(1, 0, 0));
    (void)DOLocalMove(t, Vec3(2, 0, 0), 0.5f)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Incremental);
    app.RunFrames(60);
    ExpectNear(t.localPosition(), Vec3(5, 0, 0));
}

}  // namespace
}  // namespace engine
