/*
 * Animates the width of one shape through a single tween slot, so a new movement replaces the
 * running one. Closing also hangs the level event on the tween it has just started.
 */
#include "game/ui/looney_toons_script.h"

#include "engine/sched/tweens.h"
#include "game/events/event_runner.h"

// This is the width OpenTheCircle returns to, so the shape must have its open size by now.
void LooneyToonsScript::Awake() { _ltTransitionWidth = looneyToonsTransition.Checked().rect().width; }

void LooneyToonsScript::AnimateWidth(float endWidth, float duration) {
    _currentTransitionTween.Kill(false);
    engine::Ref<engine::RectTransform> shape = looneyToonsTransition;
    const float startWidth = shape.Checked().rect().width;
    // The callbacks run after this function has returned; sharing the number keeps it alive for
    // them. Starting from the current width lets a half-closed iris reverse without a jump.
    auto width = std::make_shared<float>(startWidth);
    _currentTransitionTween =
        engine::Tweens::To([width] { return *width; }, [width](float value) { *width = value; }, endWidth, duration)
            .SetUpdate(true)
            .SetLink(*this)
            .OnUpdate([shape, width] {
                shape.Checked().SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, *width);
            });
}

void LooneyToonsScript::CloseTheCircle(float appearTime, bool finishGame) {
    AnimateWidth(0.0f, appearTime);
    _currentTransitionTween.OnComplete([finishGame] {
        if (finishGame) {
            Vorn::Managers::Events::EventRunner::LevelFinish();
        } else {
            Vorn::Managers::Events::EventRunner::LevelRestart();
        }
    });
}

void LooneyToonsScript::OpenTheCircle(float disappearTime) { AnimateWidth(_ltTransitionWidth, disappearTime); }
