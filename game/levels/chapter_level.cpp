/*
 * Switches a station between its looks by driving three parts: label, pointer and effects.
 * SetCurrentLevel, SetCompleted and SetLocked each combine ShowLevel or HideLevel with a change to
 * the other two parts. Every part has its own tween, killed before a new one starts. The label is
 * required, while a missing pointer or effects object is skipped. Initialize only puts the name
 * into the label; the look comes from a later state call.
 */
#include "game/levels/chapter_level.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/sched/transform_tweens.h"
#include "engine/sched/tweens.h"

namespace Vorn::LevelSystem {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void ChapterLevel::Initialize() { levelText.Checked().SetText(data.levelName); }

void ChapterLevel::SetCurrentLevel(bool animate) {
    ShowLevel(animate);
    SetPointerSize(currentLevelPointerSize, pointerAnimationTime, pointerUpEase);
    SetCurrentLevelEffectsSize(1.0f, cleAnimationDuration, cleShowEase);
    if (engine::GameObject* effects = clePoint.Get(); effects && !effects->activeSelf()) effects->SetActive(true);
    // A locked station (the first of a chapter just reached) has its pointer switched off.
    if (engine::GameObject* marker = pointer.Get(); marker && !marker->activeSelf()) marker->SetActive(true);
}

// The flag governs the label alone. Pointer and effects shrink over their own durations either
// way, and the effects object stays active at size zero.
void ChapterLevel::SetCompleted(bool animatePopup) {
    HideLevel(animatePopup);
    SetPointerSize(completedPointerSize, pointerAnimationTime, pointerDownEase);
    SetCurrentLevelEffectsSize(0.0f, cleAnimationDuration, cleHideEase);
}

// Only the label can fade here; pointer and effects vanish at once, which is why Unlock has to
// switch them on again.
void ChapterLevel::SetLocked(bool animate) {
    HideLevel(animate);
    SetActive(clePoint, false);
    SetActive(pointer, false);
}

void ChapterLevel::Unlock() {
    // Grown from nothing by the SetCurrentLevel that follows.
    for (const engine::Ref<engine::GameObject>& part : {clePoint, pointer}) {
        if (engine::GameObject* object = part.Get()) {
            object->transform().SetLocalScale(engine::Vec3(0.0f));
            object->SetActive(true);
        }
    }
}

void ChapterLevel::SetTextAlpha(float alpha) {
    engine::WorldText& text = levelText.Checked();
    text.color.a = alpha;
}

void ChapterLevel::ShowLevel(bool animate) {
    // A fade-out still running would go on lowering the alpha and, on completion, switch off the
    // label that is being shown.
    _levelTween.Kill();
    engine::WorldText& text = levelText.Checked();
    text.gameObject().SetActive(true);
    if (!animate) {
        // An earlier animated hide leaves the alpha at 0, so activating the object alone would not
        // make the text visible.
        SetTextAlpha(1.0f);
        return;
    }
    // Starts from the present alpha, so a label caught halfway through hiding brightens from there
    // without a jump.
    _levelTween = engine::Tweens::To([this] { return levelText.Checked().color.a; },
                                     [this](float a) { SetTextAlpha(a); }, 1.0f, kTextFadeSeconds)
                      .SetEase(engine::Ease::OutSine)
                      .SetTarget(*this);
}

void ChapterLevel::HideLevel(bool animate) {
    _levelTween.Kill();
    engine::WorldText& text = levelText.Checked();
    if (!animate) {
        text.gameObject().SetActive(false);
        return;
    }
    _levelTween = engine::Tweens::To([this] { return levelText.Checked().color.a; },
                                     [this](float a) { SetTextAlpha(a); }, 0.0f, kTextFadeSeconds)
                      .SetEase(engine::Ease::InSine)
                      .SetTarget(*this)
                      .OnComplete([this] { levelText.Checked().gameObject().SetActive(false); });
}

void ChapterLevel::SetPointerSize(float size, float duration, engine::Ease ease) {
    _pointerTween.Kill();
    if (engine::GameObject* marker = pointer.Get()) {
        _pointerTween = engine::DOScale(marker->transform(), size, duration).SetEase(ease);
    }
}

void ChapterLevel::SetCurrentLevelEffectsSize(float size, float duration, engine::Ease ease) {
    _cleTween.Kill();
    if (engine::GameObject* effects = clePoint.Get()) {
        _cleTween = engine::DOScale(effects->transform(), size, duration).SetEase(ease);
    }
}

}  // namespace Vorn::LevelSystem
