/*
 * Re-places the rectangle when a check in each LateUpdate finds the orientation changed.
 */
#include "game/ui/orientation_layout.h"

#include "engine/core/screen.h"
#include "game/ui/canvas_parts.h"

namespace {
// A square screen counts as portrait, since the width must exceed the height.
int CurrentOrientation() { return engine::Screen::width() > engine::Screen::height() ? 1 : 0; }
}  // namespace

void OrientationLayout::Apply() {
    applied_ = CurrentOrientation();
    const Placement& placement = applied_ == 1 ? landscape : portrait;
    Vorn::Managers::Menu::Place(gameObject(), placement.anchor, placement.offset, placement.size);
}

void OrientationLayout::LateUpdate() {
    if (CurrentOrientation() != applied_) Apply();
}
