/*
 * Plays a uniform scale punch on a click and keeps its handle, so the next punch can complete it
 * first.
 */
#include "game/ui/vorn_button.h"

#include "engine/core/game_object.h"
#include "engine/sched/transform_tweens.h"

void VornButton::OnClick() { Punch(); }

void VornButton::Punch() {
    if (punchTween.IsActive()) punchTween.Kill(true);
    punchTween = engine::DOPunchScale(transform(), engine::Vec3(punch, punch, punch), duration, vibrato, 1.0f)
                     .SetUpdate(true);
}
