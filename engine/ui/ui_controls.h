#pragma once
// UIControls: builds ready-made controls from a set of sprites, so code that makes its interface at run
// time (diagnostic overlays, tools) gets the same text, switch and slider a designer would lay out:
//   text    one Text, dark grey, 160 x 30
//   toggle  a Toggle (160 x 20) with a "Background" image (the standard sprite) holding a "Checkmark"
//           image (the check mark sprite) that shows while it is on, and a "Label" text beside it
//   slider  a left-to-right Slider (160 x 20) with a "Background" track, a "Fill Area" / "Fill" bar and
//           a "Handle Slide Area" / "Handle" knob
// Create* makes each control as a new root object in the active scene, for the caller to parent and
// place; Build* makes it on an object the caller has (a template's root). A sprite left empty gives a
// plain white picture.
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprites/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

class UIControls {
public:
    struct Resources {
        SpritePtr standard;    // buttons, switch boxes, slider fills
        SpritePtr background;  // slider tracks
        SpritePtr inputField;
        SpritePtr knob;       // slider handles
        SpritePtr checkmark;  // the mark of a switch that is on
        SpritePtr dropdown;
        SpritePtr mask;
    };

    static constexpr Vec2 kTextSize{160.0f, 30.0f};
    static constexpr Vec2 kToggleSize{160.0f, 20.0f};
    static constexpr Vec2 kSliderSize{160.0f, 20.0f};

    static Text& CreateText(const Resources& resources);
    static Toggle& CreateToggle(const Resources& resources);
    static Slider& CreateSlider(const Resources& resources);

    static Text& BuildText(GameObject& root, const Resources& resources);
    static Toggle& BuildToggle(GameObject& root, const Resources& resources);
    static Slider& BuildSlider(GameObject& root, const Resources& resources);
};

}  // namespace engine
