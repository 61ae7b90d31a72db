#pragma once
// PanelManager: the base of every panel of the menu canvas. A panel fades in and out by stepping the
// alpha of the canvas group on its own object once per frame on unscaled time, so fades also run while
// the game is paused, and it takes touches only while fully shown.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/sched/coroutine.h"
#include "engine/sched/coroutines.h"
#include "engine/ui/canvas_group.h"

namespace Vorn::Managers::Events {
class EventArgs;
}

namespace Vorn::Managers::Menu {

class PanelManager : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float appearTime = 0.0f;
    float disappearTime = 0.0f;
    engine::CoroutineHandle appearDisappearRoutine;

    // Finds the canvas group on the panel's own object; NullReferenceError when there is none.
    virtual void Initialize();
    // Switches the object on and fades in from the alpha it has; touchable once the alpha reaches 1.
    virtual void Appear(Events::EventArgs* eventArgs);
    // Fades out from the alpha it has and switches the object off at 0; nothing when already off.
    virtual void Disappear();
    // Leaves the alpha and the flags where the running fade had them.
    void StopAppearDisappearRoutine();

private:
    engine::Coroutine FadeIn();
    engine::Coroutine FadeOut();
};

}  // namespace Vorn::Managers::Menu
