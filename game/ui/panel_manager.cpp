/*
 * Runs a panel's fades as coroutines that step the alpha of one shared canvas group. Appear and
 * Disappear stop the running fade before they start their own, so a reversed fade carries on from
 * the alpha it finds. Initialize has to come first, since both fades need the group it stores.
 */
#include "game/ui/panel_manager.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace Vorn::Managers::Menu {

namespace {
// A fade time of 0 jumps to the end in the first step.
float FadeStep(float fadeTime) {
    // With a fade time of 0.5, a frame of 0.1 seconds moves the alpha by 0.2.
    return fadeTime > 0.0f ? engine::Time::unscaledDeltaTime() / fadeTime : 1.0f;
}
}  // namespace

void PanelManager::Initialize() {
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group) throw engine::NullReferenceError("the panel '" + gameObject().name() + "' has no canvas group");
    canvasGroup = group;
}

void PanelManager::Appear(Events::EventArgs*) {
    StopAppearDisappearRoutine();
    gameObject().SetActive(true);
    appearDisappearRoutine = StartCoroutine(FadeIn());
}

void PanelManager::Disappear() {
    if (!gameObject().activeSelf()) return;
    // A closing panel takes no more presses: a second tap on its button would act twice.
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetInteractable(false);
    StopAppearDisappearRoutine();
    appearDisappearRoutine = StartCoroutine(FadeOut());
}

void PanelManager::StopAppearDisappearRoutine() {
    if (appearDisappearRoutine) appearDisappearRoutine.Stop();
    appearDisappearRoutine = {};
}

engine::Coroutine PanelManager::FadeIn() {
    engine::CanvasGroup& group = canvasGroup.Checked();
    while (group.alpha() < 1.0f) {
        group.SetAlpha(std::min(1.0f, group.alpha() + FadeStep(appearTime)));
        co_await engine::NextFrame{};
    }
    // Set even when the loop had nothing to do, so an Appear that interrupts a closing panel gives
    // back the presses Disappear took away.
    group.SetBlocksRaycasts(true);
    group.SetInteractable(true);
}

engine::Coroutine PanelManager::FadeOut() {
    engine::CanvasGroup& group = canvasGroup.Checked();
    while (group.alpha() > 0.0f) {
        group.SetAlpha(std::max(0.0f, group.alpha() - FadeStep(disappearTime)));
        co_await engine::NextFrame{};
    }
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    // Comes last because this coroutine was started on the panel that is switched off here.
    gameObject().SetActive(false);
}

}  // namespace Vorn::Managers::Menu
