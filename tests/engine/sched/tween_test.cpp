/*
 * Runs tweens in an app that is stepped frame by frame and compares values, callbacks and handle
 * state at chosen frame numbers. The expected numbers rest on a step of 1/60 s, so a one-second
 * tween without a delay is half done at frame 30 and ends at frame 60. Many tests animate a Value,
 * whose write counter shows whether a tween still touches it, and query the handle that its To
 * returned. The parameterized suites run one test body over a table of ways to stop, loop, offset
 * or bind a tween.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math/color.h"
#include "engine/core/math/curve.h"
#include "engine/core/math/quaternion.h"
#include "engine/sched/tweens.h"
#include "sched_test_support.h"

namespace engine {
namespace {

using testing::SchedulerTest;

// A float with a getter and a setter that counts its writes.
struct Value {
    float x = 0.0f;
    int writes = 0;
    // Both lambdas capture this, so the Value has to stay where it is, and alive, for as long as
    // the tween may step. Assigning x directly, as some tests do, bypasses the counter: writes
    // holds just what came through the setter.
    Tween To(float end, float duration) {
        return Tweens::To([this] { return x; },
                          [this](float v) {
                              x = v;
                              ++writes;
                          },
                          end, duration);
    }
};

using TweenTest = SchedulerTest;

// At frame 30 the tween has run 30/60 = 0.5 s, so the linear value is 5.
TEST_F(TweenTest, ReachesItsEndValueExactlyWhenItsTimeIsUp) {
    Value v;
    std::vector<std::string> events;
    Tween t = v.To(10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnStart([&] { events.push_back("start@" + std::to_string(Frame())); })
                  .OnComplete([&] { events.push_back("complete@" + std::to_string(Frame())); })
                  .OnKill([&] { events.push_back("kill@" + std::to_string(Frame())); });
    RunUntilFrame(30);
    EXPECT_NEAR(v.x, 5.0f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-6f);
    EXPECT_TRUE(t.IsPlaying());
    // After 59 steps the value is near 9.83. The 60th must land on exactly 10, hence EXPECT_EQ: an
    // end worked out from sixty added time steps could be off by a rounding error.
    RunUntilFrame(59);
    EXPECT_LT(v.x, 10.0f);
    app.RunFrame();
    EXPECT_EQ(v.x, 10.0f);
    // Sixty frames give sixty writes, so the step that starts the tween also writes.
    EXPECT_EQ(v.writes, 60);
    EXPECT_FALSE(t.IsActive()) << "a finite tween ends once complete";
    // The order matters as well as the frames: completion is reported before the kill, both within
    // frame 60.
    EXPECT_THAT(events, ::testing::ElementsAre("start@1", "complete@60", "kill@60"));
    // A few frames past the end show that the finished tween no longer writes.
    app.RunFrames(5);
    EXPECT_EQ(v.writes, 60);
}

// A delay of 0.5 s puts the start at frame 30 and the end at frame 90. Duration and Elapsed leave
// the delay out, so frame 45 reads 0.25 s.
TEST_F(TweenTest, TheStartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    Value v;
    int startedAt = 0;
    Tween t = v.To(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { startedAt = Frame(); });
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    RunUntilFrame(10);
    EXPECT_EQ(v.writes, 0);
    // Changed during the delay, this becomes the start value: at frame 45 the tween stands at 4 +
    // 6 × 0.25 = 5.5. A start read at creation would give 2.5 instead.
    v.x = 4.0f;
    RunUntilFrame(45);
    EXPECT_EQ(startedAt, 30);
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-5f);
    EXPECT_NEAR(v.x, 5.5f, 1e-4f);
    RunUntilFrame(90);
    EXPECT_EQ(v.x, 10.0f);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    Value v;
    Value w;
    (void)v.To(1.0f, 1.0f);
    (void)w.To(1.0f, 1.0f).SetEase(Ease::OutBack, 3.0f);
    RunUntilFrame(30);
    // Out-quad at half time is 1 - (1 - 0.5)² = 0.75. The second tween has to pass its extra ease
    // argument of 3 on to Evaluate.
    EXPECT_NEAR(v.x, 0.75f, 1e-4f);
    EXPECT_NEAR(w.x, Evaluate(Ease::OutBack, 0.5f, 3.0f), 1e-4f);
}

// The keys span 0 to 2 while the tween lasts 1 s, so tween time is stretched onto the curve: frame
// 15 is a quarter of the way, which is curve time 0.25 × 2 = 0.5.
TEST_F(TweenTest, ADesignersCurveEasesOverTheTimeRangeOfItsKeys) {
    Value v;
    AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f);
    (void)v.To(10.0f, 1.0f).SetEase(curve);
    RunUntilFrame(15);
    EXPECT_NEAR(v.x, 10.0f * curve.Evaluate(0.5f), 1e-3f);
}

// One way to end a tween early and what it must leave behind. The number of OnKill calls is no
// column, because each way is expected to give exactly one.
struct StopCase {
    const char* name;
    std::function<void(Tween&)> stop;
    float valueAfter;  // the tween runs 0 → 10 linearly and is stopped halfway
    int completes;
};

class StopTest : public SchedulerTest, public ::testing::WithParamInterface<StopCase> {};

// Stops the tween at frame 30, where the linear value is 5, then keeps using the ended handle.
// Completing counts as a kill too, so OnKill runs once in each case.
TEST_P(StopTest, KilledKeepsItsValueCompletedJumpsToTheEnd) {
    Value v;
    int completes = 0;
    int kills = 0;
    Tween t =
        v.To(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    RunUntilFrame(30);
    GetParam().stop(t);
    EXPECT_NEAR(v.x, GetParam().valueAfter, 1e-4f);
    EXPECT_EQ(completes, GetParam().completes);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    // An ended tween's handle is harmless.
    t.Kill(true);
    t.Complete();
    t.Restart();
    t.SetEase(Ease::InBack).SetLoops(3).OnComplete([&] { ++completes; });
    // Forty more frames would expose a revived tween: had Restart worked, the value would have
    // left 5 or 10, and a completion would have raised the count.
    app.RunFrames(40);
    EXPECT_NEAR(v.x, GetParam().valueAfter, 1e-4f);
    EXPECT_EQ(completes, GetParam().completes);
    // An ended tween's handle reports zero, not the time at which it stopped.
    EXPECT_EQ(t.Elapsed(), 0.0f);
}

// The last argument turns each case's name into part of the test name, so the names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, StopTest,
    ::testing::Values(StopCase{"Kill", [](Tween& t) { t.Kill(); }, 5.0f, 0},
                      StopCase{"KillCompleting", [](Tween& t) { t.Kill(true); }, 10.0f, 1},
                      StopCase{"Complete", [](Tween& t) { t.Complete(); }, 10.0f, 1}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Both tweens last 0.5 s, or 30 frames. With the time scale at zero the unscaled one must still
// finish, while the other stays at its start value.
TEST_F(TweenTest, AnUnscaledTweenRunsWhileTheTimeScaleIsZero) {
    Value scaled;
    Value unscaled;
    (void)scaled.To(1.0f, 0.5f);
    Tween u = unscaled.To(1.0f, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    app.RunFrames(30);
    EXPECT_EQ(unscaled.x, 1.0f);
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(scaled.x, 0.0f);
}

struct LoopCase {
    LoopType type;
    int loops;
    // Value at frame 75, a quarter into the second pass. Restart is at 2.5 again, Yoyo is on its
    // way back from 10 at 7.5, and Incremental adds the first pass's 10 to reach 12.5.
    float atOneAndAQuarter;
    // For Yoyo the parity of the loop count decides this: three passes end at 10, two come back to
    // 0. Incremental ends at 3 × 10 = 30.
    float atEnd;
};

class LoopTest : public SchedulerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, LoopsRestartTurnOrGoOn) {
    const LoopCase& c = GetParam();
    Value v;
    int completes = 0;
    Tween t =
        v.To(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
    // By default the duration covers all loops, 3 s for three passes; with false it is that of a
    // single pass.
    EXPECT_FLOAT_EQ(t.Duration(), float(c.loops));
    EXPECT_FLOAT_EQ(t.Duration(false), 1.0f);
    RunUntilFrame(75);
    EXPECT_NEAR(v.x, c.atOneAndAQuarter, 1e-3f);
    // Time within the current pass: 1.25 s gives 0.25. It also runs forward in a Yoyo's return
    // pass, where the value goes backward.
    EXPECT_NEAR(t.Elapsed(false), 0.25f, 1e-5f);
    RunUntilFrame(60 * c.loops);
    EXPECT_EQ(v.x, c.atEnd);
    // OnComplete belongs to the whole tween, not to its single passes.
    EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, LoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 3, 2.5f, 10.0f},
                                           LoopCase{LoopType::Yoyo, 3, 7.5f, 10.0f},
                                           LoopCase{LoopType::Yoyo, 2, 7.5f, 0.0f},
                                           LoopCase{LoopType::Incremental, 3, 12.5f, 30.0f}));

// A count of -1 means no end and makes the total duration infinite, while -2 is refused. 600
// frames are 10 s, or forty passes of 0.25 s.
TEST_F(TweenTest, ATweenThatLoopsForeverHasNoEnd) {
    Value v;
    Tween t = v.To(1.0f, 0.25f).SetLoops(-1, LoopType::Yoyo);
    EXPECT_TRUE(std::isinf(t.Duration()));
    app.RunFrames(600);
    EXPECT_TRUE(t.IsActive());
    t.Complete();
    EXPECT_TRUE(t.IsActive()) << "there is no end to jump to";
    // Completing is impossible here, but the kill itself must still take effect.
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_THROW(v.To(1.0f, 1.0f).SetLoops(-2), ArgumentError);
}

struct OffsetCase {
    const char* name;
    std::function<void(Tween&)> set;
    float atStart;  // the value starts at 2 and the tween is given 10
    float atEnd;
};

class OffsetTest : public SchedulerTest, public ::testing::WithParamInterface<OffsetCase> {};

// The given 10 is the end unless From makes it the start, with the current 2 as the end. Relative
// adds the current value first, 2 + 10 = 12, so From(true) and SetRelative().From() both run from
// 12 to 2.
TEST_P(OffsetTest, RelativeAndFromMoveTheStartAndTheEnd) {
    Value v;
    v.x = 2.0f;
    Tween t = v.To(10.0f, 1.0f).SetEase(Ease::Linear);
    GetParam().set(t);
    app.RunFrame();
    // After one frame a linear tween has covered a sixtieth of its way; from 12 to 2 that is 12 -
    // 10/60, about 11.83.
    EXPECT_NEAR(v.x, GetParam().atStart + (GetParam().atEnd - GetParam().atStart) / 60.0f, 1e-4f);
    RunUntilFrame(60);
    EXPECT_EQ(v.x, GetParam().atEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OffsetTest,
    ::testing::Values(OffsetCase{"Plain", [](Tween&) {}, 2.0f, 10.0f},
                      OffsetCase{"Relative", [](Tween& t) { t.SetRelative(); }, 2.0f, 12.0f},
                      OffsetCase{"From", [](Tween& t) { t.From(); }, 10.0f, 2.0f},
                      OffsetCase{"FromRelative", [](Tween& t) { t.From(true); }, 12.0f, 2.0f},
                      OffsetCase{"RelativeThenFrom", [](Tween& t) { t.SetRelative().From(); }, 12.0f, 2.0f}),
    [](const ::testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

// No frame runs between From and the first expectation, so the write happens inside From itself.
// Once the first step has started the tween its ends are settled, and both calls throw.
TEST_F(TweenTest, FromWritesTheGivenValueAtOnceAndMustComeBeforeTheStart) {
    Value v;
    v.x = 2.0f;
    Tween t = v.To(10.0f, 1.0f).From();
    EXPECT_EQ(v.x, 10.0f);
    app.RunFrame();
    EXPECT_THROW(t.From(), InvalidOperationError);
    EXPECT_THROW(t.SetRelative(), InvalidOperationError);
}

TEST(TweenTraitsTest, IntsRoundHalfToEvenAndEndsAreExact) {
    using Ints = detail::TweenTraits<int>;
    // The exact blends are 0.5, 1.5 and 2.5, ties that go to the even neighbour: 0, 2 and 2.
    // Rounding halves up would give 1, 2 and 3.
    EXPECT_EQ(Ints::Lerp(0, 1, 0.5f), 0);
    EXPECT_EQ(Ints::Lerp(0, 3, 0.5f), 2);
    EXPECT_EQ(Ints::Lerp(0, 5, 0.5f), 2);
    // No tie here: -4 + 8 × 0.7 = 1.6 rounds to 2.
    EXPECT_EQ(Ints::Lerp(-4, 4, 0.7f), 2);
    using Floats = detail::TweenTraits<float>;
    // Exact comparison on purpose: computing a + (b - a) × t in floats may miss b by a rounding
    // step even at t = 1.
    EXPECT_EQ(Floats::Lerp(0.1f, 0.3f, 1.0f), 0.3f);
    EXPECT_EQ(Floats::Lerp(0.1f, 0.3f, 0.0f), 0.1f);
    EXPECT_FLOAT_EQ(Floats::Lerp(0.0f, 1.0f, 1.5f), 1.5f) << "overshooting eases leave the segment";
}

struct Celsius {
    float degrees;
};
// As a free function beside its type, this can be found by argument-dependent lookup from template
// code that knows nothing of Celsius. t is not clamped, so an overshooting ease goes beyond b.
Celsius Lerp(const Celsius& a, const Celsius& b, float t) {
    return {a.degrees + (b.degrees - a.degrees) * t};
}

TEST_F(TweenTest, EveryKindOfValueBlends) {
    int count = 0;
    Vec2 offset(0.0f);
    Vec4 weights(0.0f);
    Color color = Color::black();
    Quat rotation = Quaternion::identity();
    Celsius heat{20.0f};
    (void)Tweens::To([&] { return count; }, [&](int v) { count = v; }, 4, 1.0f).SetEase(Ease::Linear);
    (void)Tweens::To([&] { return offset; }, [&](Vec2 v) { offset = v; }, Vec2(2.0f, -2.0f), 1.0f)
        .SetEase(Ease::Linear);
    (void)Tweens::To([&] { return weights; }, [&](const Vec4& v) { weights = v; }, Vec4(1.0f), 1.0f)
        .SetEase(Ease::Linear);
    (void)Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color::white(), 1.0f)
        .SetEase(Ease::Linear);
    // 270° one way is 90° the other: the tween takes the shorter way.
    (void)Tweens::To([&] { return rotation; }, [&](Quat q) { rotation = q; },
                     Quaternion::AngleAxis(270.0f, Vec3(0, 1, 0)), 1.0f)
        .SetEase(Ease::Linear);
    (void)Tweens::To([&] { return heat; }, [&](Celsius c) { heat = c; }, Celsius{30.0f}, 1.0f)
        .SetEase(Ease::Linear);
    RunUntilFrame(30);
    EXPECT_EQ(count, 2);
    EXPECT_NEAR(offset.x, 1.0f, 1e-4f);
    EXPECT_NEAR(weights.w, 0.5f, 1e-4f);
    EXPECT_NEAR(color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(color.a, 1.0f, 1e-6f);
    // A target of 270° is reached as -90°, so half way is 45° from the start; the long way round
    // would give 135°.
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::identity()), 45.0f, 0.01f);
    // Angle has no sign, so a turned vector has to show the direction: -45° about Y carries +Z to
    // x = -sin 45°, about -0.71.
    EXPECT_LT((rotation * Vec3(0, 0, 1)).x, 0.0f) << "turned toward the left, the short way";
    EXPECT_NEAR(heat.degrees, 25.0f, 1e-3f);
    RunUntilFrame(60);
    EXPECT_EQ(count, 4);
    // 270° and -90° are the same orientation, but their quaternions may differ in sign, so the
    // angle between them is compared, not the components.
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::AngleAxis(-90.0f, Vec3(0, 1, 0))), 0.0f, 0.01f);
    EXPECT_EQ(color, Color::white());
    EXPECT_THROW(
        Tweens::To([&] { return heat; }, [&](Celsius c) { heat = c; }, Celsius{0.0f}, 1.0f).SetRelative(),
        ArgumentError)
        << "a type with only a Lerp cannot be offset";
}

enum class Binding { Target, Link };

class BoundTweenTest : public SchedulerTest, public ::testing::WithParamInterface<Binding> {};

// Destroying the bound object ends the tween silently: unlike Kill, it runs neither OnKill nor
// OnComplete. The sixty frames afterwards go past the tween's normal end at frame 60.
TEST_P(BoundTweenTest, ADestroyedObjectsTweenIsDroppedWithoutTouchingAnything) {
    GameObject& owner = GameObject::Create("owner");
    Value v;
    int callbacks = 0;
    Tween t = v.To(10.0f, 1.0f).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    if (GetParam() == Binding::Target) {
        t.SetTarget(owner);
    } else {
        t.SetLink(owner);
    }
    app.RunFrames(10);
    // Taken just before the destruction, so that a last write made by the destruction itself would
    // show as well.
    const int writes = v.writes;
    Object::DestroyImmediate(&owner);
    app.RunFrames(60);
    EXPECT_EQ(v.writes, writes);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(app.scheduler().ActiveTweenCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, BoundTweenTest, ::testing::Values(Binding::Target, Binding::Link));

// The delay takes 15 frames, so at frame 45 the tween has run 30 and stands at 5. Paused frames do
// not count: 15 more after Play give 7.5.
TEST_F(TweenTest, PausePlayAndRestart) {
    Value v;
    int starts = 0;
    Tween t = v.To(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] { ++starts; });
    RunUntilFrame(45);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    const float paused = v.x;
    app.RunFrames(30);
    EXPECT_EQ(v.x, paused);
    t.Play();
    app.RunFrames(15);
    EXPECT_NEAR(v.x, 7.5f, 1e-4f);
    t.Restart();
    EXPECT_EQ(v.x, 0.0f) << "back to the start value at once";
    // Restart repeats the delay, so these 15 frames leave the value at 0 and the next 30 bring it
    // to 5. OnStart is not run a second time.
    app.RunFrames(15);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f) << "waiting out its delay again";
    app.RunFrames(30);
    EXPECT_NEAR(v.x, 5.0f, 1e-4f);
    EXPECT_EQ(starts, 1);
}

// One tween throws from its setter in frame 5, another from OnComplete after 0.1 s, which is frame
// 6. Each error ends its own tween and is logged with the place it came from, and with the
// target's name when one is set; the healthy tween goes on to its end.
TEST_F(TweenTest, ErrorsAreLoggedAndEndOnlyTheirTween) {
    Value healthy;
    Value failing;
    GameObject& target = GameObject::Create("car");
    LogCapture log;
    (void)healthy.To(1.0f, 1.0f);
    Tween bad = Tweens::To([&] { return failing.x; },
                           [&](float x) {
                               if (Frame() == 5) throw ArgumentError("cannot write");
                               failing.x = x;
                           },
                           1.0f, 1.0f);
    Tween late = failing.To(1.0f, 0.1f).SetTarget(target).OnComplete([] { throw KeyError("done"); });
    app.RunFrames(10);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FALSE(late.IsActive());
    EXPECT_TRUE(log.Contains("ArgumentError: cannot write in Tween.Update", LogLevel::Error));
    EXPECT_TRUE(log.Contains("KeyError: done in GameObject.Tween.OnComplete on 'car'", LogLevel::Error));
    app.RunFrames(50);
    EXPECT_EQ(healthy.x, 1.0f);
}

// Within a frame tweens step in the order they were made, and OnUpdate runs after the write. So in
// frame 10 tb, made first, has already written when ta's callback kills both, and each has ten
// writes.
TEST_F(TweenTest, CallbacksMayKillTweensAndCannotReplaceThemselves) {
    Value a, b, c;
    Tween tb = b.To(10.0f, 1.0f);
    Tween ta = a.To(10.0f, 1.0f);
    ta.OnUpdate([&] {
        if (Frame() == 10) {
            ta.Kill();
            tb.Kill();
        }
    });
    Tween tc = c.To(10.0f, 1.0f);
    // Replacing the function while it runs could destroy the closure in mid-call, so it throws.
    // Like other errors from a callback, that ends the tween, here tc.
    tc.OnUpdate([&] { tc.OnUpdate([] {}); });
    LogCapture log;
    app.RunFrames(20);
    EXPECT_EQ(a.writes, 10);
    EXPECT_EQ(b.writes, 10) << "killed after its own step of that frame";
    EXPECT_FALSE(tc.IsActive());
    EXPECT_TRUE(log.Contains("InvalidOperationError: a tween's callback cannot be replaced while it runs"));
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
    GameObject& first = GameObject::Create("first");
    GameObject& second = GameObject::Create("second");
    Value a, b, c;
    int kills = 0;
    (void)a.To(10.0f, 1.0f).SetTarget(first).OnKill([&] { ++kills; });
    (void)b.To(10.0f, 1.0f).SetTarget(first).OnKill([&] { ++kills; });
    Tween tc = c.To(10.0f, 1.0f).SetTarget(second).OnKill([&] { ++kills; });
    app.RunFrames(30);
    // Kill returns how many tweens it ended. With true they jump to their ends first; KillAll
    // below, called without it, leaves c where it was.
    EXPECT_EQ(Tweens::Kill(first, true), 2);
    EXPECT_EQ(a.x, 10.0f);
    EXPECT_TRUE(tc.IsActive());
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_LT(c.x, 10.0f);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(app.scheduler().ActiveTweenCount(), 0u);
}

TEST_F(TweenTest, AZeroLengthTweenCompletesInItsFirstStepAndBadDurationsAreRefused) {
    Value v;
    int completes = 0;
    (void)v.To(3.0f, 0.0f).OnComplete([&] { ++completes; });
    app.RunFrame();
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_THROW(v.To(1.0f, -1.0f), ArgumentError);
    // An endless tween is made with SetLoops(-1), not with an infinite duration.
    EXPECT_THROW(v.To(1.0f, INFINITY), ArgumentError);
    EXPECT_THROW(v.To(1.0f, 1.0f).SetDelay(-0.5f), ArgumentError);
}

TEST_F(TweenTest, ATweenMadeInsideATweenCallbackStartsInTheNextFrame) {
    Value a, b;
    Tween second;
    (void)a.To(1.0f, 0.0f).OnComplete([&] { second = b.To(1.0f, 1.0f).SetEase(Ease::Linear); });
    app.RunFrame();
    // Frame 1 completes a and creates the second tween, which gets no step in that same frame. Its
    // first comes in frame 2 and brings b to 1/60.
    EXPECT_EQ(b.writes, 0);
    app.RunFrame();
    EXPECT_NEAR(b.x, 1.0f / 60.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
