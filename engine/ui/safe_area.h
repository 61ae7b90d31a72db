#pragma once
// The safe area: the part of the screen that notches and rounded corners leave free. Platforms set it
// on Screen; on a desktop it is the whole screen. For tests it can be given on the command line as
// "x,y,w,h" in pixels, origin lower left.
#include <string_view>

#include "engine/core/math/types.h"
#include "engine/core/screen.h"

namespace engine {

class RectTransform;

// "x,y,w,h": four numbers separated by commas (spaces around them allowed), x and y at least 0,
// w and h above 0, none above 2147483647 (they are 32-bit pixels). ArgumentError naming what is wrong
// otherwise. An area that does not lie on the screen is accepted: Screen fits it to the screen.
ScreenRect ParseSafeArea(std::string_view text);
// Parses and sets Screen's safe area.
void ApplySafeAreaOption(std::string_view text);

struct SafeAreaAnchors {
    Vec2 min{0.0f};
    Vec2 max{1.0f};
};
// The anchors that make a rectangle stretched over the whole screen cover just the area: its
// position, and its far corner, divided by the screen size.
SafeAreaAnchors AnchorsForSafeArea(const ScreenRect& area, int screenWidth, int screenHeight);
// Sets a rectangle's anchors to Screen's current safe area (its offsets are left as they are).
void FitToSafeArea(RectTransform& rect);

}  // namespace engine
