/*
 * Runs UI tweens frame by frame and checks where their targets end up and when the tweens stop
 * being active. A tween is started by its DO function and advances as frames run.
 */
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/sched/tweens.h"
#include "engine/ui/canvas_group.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::UITest;

using UITweensTest = UITest;

TEST_F(UITweensTest, AnUnscaledFadeRunsWhileTheGameIsPaused) {
    CanvasGroup& group = CreateUIChild(MakeCanvas().gameObject(), "panel").AddComponent<CanvasGroup>();
    group.SetAlpha(0.0f);
    Time::SetTimeScale(0.0f);
    // With the time scale at 0, the fade advances because SetUpdate(true) puts it on unscaled
    // time. Linear easing makes half the time half the alpha: 15 frames are about 0.25 of the 0.5
    // seconds.
    DOFade(group, 1.0f, 0.5f).SetUpdate(true).SetEase(Ease::Linear);
    app.RunFrames(15);
    EXPECT_NEAR(group.alpha(), 0.5f, 0.04f);
    app.RunFrames(20);
    EXPECT_EQ(group.alpha(), 1.0f);
    // The scale is static, and the fixture puts back only the screen's settings.
    Time::SetTimeScale(1.0f);
}

TEST_F(UITweensTest, AnchoredMovesAndFillsReachTheirEndsAndDieWithTheirTarget) {
    GameObject& root = MakeCanvas().gameObject();
    RectTransform& knob =
        RectTransform::Of(Element(root, "knob", Vec2(0.5f), Vec2(0.5f), Vec2(-40, 0), Vec2(60, 60)));
    Image& gauge = Box(root, "gauge", 0, 0, 100, 10);
    DOAnchorPos(knob, Vec2(40, 0), 0.4f);
    DOFillAmount(gauge, 0.0f, 0.2f);
    app.RunFrames(30);
    EXPECT_EQ(knob.anchoredPosition(), Vec2(40, 0));
    EXPECT_EQ(knob.transform().position().x, 540 + 40) << "the transform went along";
    EXPECT_EQ(gauge.fillAmount(), 0.0f);

    DOSizeDelta(knob, Vec2(200, 200), 1.0f);
    // The finished move on the same target no longer counts, so the result is 1.
    EXPECT_EQ(Tweens::Kill(knob), 1) << "found by its target";
    Tween t = DOSizeDelta(knob, Vec2(200, 200), 1.0f);
    app.RunFrame();
    Object::DestroyImmediate(&knob.gameObject());
    app.RunFrames(2);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace engine
